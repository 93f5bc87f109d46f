#pragma once
#include "content/level1/CityDistrict.h"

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
};
