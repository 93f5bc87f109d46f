#include "content/level1/Level1Streets.h"

#include "content/level1/Level1Scene.h"
#include "hero/HeroCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/minimap/MiniMap.h"
#include "platform/minimap/MiniMapMarker.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshArea.h"
#include "platform/nav/NavMeshCache.h"

int Level1Streets::AreaFor(CityDistrict::Kind kind) {
    using Kind = CityDistrict::Kind;
    switch (kind) {
    case Kind::Sidewalk:
    case Kind::Lawn:
    case Kind::Ramp:
    case Kind::Step:
    case Kind::Platform:
        return NavMeshArea::Walkable;
    case Kind::Ground:
    case Kind::Bridge:
        return NavMeshArea::Road;
    default:
        return NavMeshArea::NotWalkable;
    }
}

void Level1Streets::BuildNavigation() {
    NavMesh::Bake(NavMeshBuildSettings{}, NavMeshCache::PathFor(Level1Scene::kName));
}

void Level1Streets::BuildMiniMap(HeroCtrl& hero, GameObject* hud) {
    // Below the wanted stars, which hold the very corner.
    MiniMap* map = MiniMap::Build(hud, 230, {20, 124});
    map->center = hero.transform();
    map->PaintCity(SceneManager::GetActiveScene());
    auto* self = hero.gameObject()->AddComponent<MiniMapMarker>();
    self->color = Color::white();
    self->size = 12;
}
