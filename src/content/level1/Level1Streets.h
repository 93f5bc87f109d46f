#pragma once
#include <memory>

#include "content/level1/CityDistrict.h"
#include "platform/core/Vector3.h"

class AICharacterControl;
class AnimatorController;
class GameObject;
class HeroCtrl;

// What makes the streets live: the navigation mesh of the city, the mini-map in the corner with
// its markers, and the people on the sidewalks.
class Level1Streets {
public:
    // The navigation area of a city piece: sidewalks, parks, ramps and steps are walkable, streets
    // and bridges are road, everything standing (buildings, walls, trees, climb pieces, railings,
    // the river bed) blocks without carrying mesh, so roofs are left out.
    static int AreaFor(CityDistrict::Kind kind);
    // Bakes the mesh from the scene's colliders, through the cache beside the preferences.
    static void BuildNavigation();
    // The mini-map in the top-right corner of `hud`, centred on the hero, painted from the city,
    // with the hero's, the mission marker's and the enemies' icons.
    static void BuildMiniMap(HeroCtrl& hero, GameObject* hud);

    static constexpr int kPedestrians = 150;
    // People at random points of the walkable mesh (sidewalks, parks), each of its own size and
    // clothes, three in five within a short walk of `around`; returns how many found a place.
    static int PlacePedestrians(int count, const Vector3& around);
    // One pedestrian: the shared humanoid rig tagged "Human" on the pedestrians' layer, an agent, the
    // motor in agent mode, a voice with its death cries, the wander-and-die controller. `look`
    // picks size and colours.
    static AICharacterControl* BuildPedestrian(const Vector3& position, float yaw, int look);
    // The pedestrians' locomotion machine, loaded once per run.
    static std::shared_ptr<const AnimatorController> PedestrianController();
};
