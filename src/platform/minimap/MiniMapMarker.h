#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

// Puts its object on the mini-map. Asked to go ("RemoveMarker" in the object's handler registry,
// argument 1 for at once), it shows its death icon where the object was for `deathIconSeconds`
// and then leaves; a marker whose object is switched off or destroyed simply disappears.
class MiniMapMarker : public Behaviour {
public:
    enum class Shape { Dot, Ring, Square };

    Color color{0.95f, 0.2f, 0.2f, 1};
    Shape shape = Shape::Dot;
    // Icon size in map units (canvas units of the map panel).
    float size = 10;
    // Kept on the map's edge while out of its view, pointing the way (mission markers).
    bool clampToEdge = false;
    Color deathColor{0.85f, 0.85f, 0.85f, 1};
    float deathIconSeconds = 3;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& in) override;

    // The removal the hero and the enemies ask for.
    void RemoveMarker(bool removeAtOnce);

    static const std::vector<MiniMapMarker*>& live();
    // Live and not yet asked to go.
    bool onMap() const { return liveSlot_ >= 0; }

private:
    template <class> friend class LiveList;
    int liveSlot_ = -1;
};
