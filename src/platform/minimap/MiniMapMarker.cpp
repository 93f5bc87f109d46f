/*
 * Lists a marker as live while it is enabled and takes it off the map on request, either by direct
 * call or through the "RemoveMarker" handler.
 */
#include "platform/minimap/MiniMapMarker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/LiveList.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/minimap/MiniMap.h"

void MiniMapMarker::Awake() {
    RegisterHandler("RemoveMarker", [this](int atOnce) { RemoveMarker(atOnce != 0); });
}

void MiniMapMarker::OnEnable() {
    LiveList<MiniMapMarker>::Get().Add(this);
}

void MiniMapMarker::OnDisable() {
    LiveList<MiniMapMarker>::Get().Remove(this);
}

const std::vector<MiniMapMarker*>& MiniMapMarker::live() {
    return LiveList<MiniMapMarker>::Get().items();
}

void MiniMapMarker::RemoveMarker(bool removeAtOnce) {
    if (!removeAtOnce)
        for (MiniMap* map : MiniMap::live())
            map->ShowDeath(*this);
    // Leaving the list now, without waiting for the destroy, keeps SyncIcons from making a fresh
    // icon beside the death icon.
    LiveList<MiniMapMarker>::Get().Remove(this);
    Object::Destroy(this);
}

void MiniMapMarker::Inspect(Inspector& in) {
    in.Field("size", size);
    in.Field("clampToEdge", clampToEdge);
    in.Field("deathIconSeconds", deathIconSeconds);
}
