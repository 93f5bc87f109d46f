#pragma once
#include "adversaries/MissionGunman.h"

// The route gunman: engaged from the start, it runs its route, stops and fires when the hero
// comes inside `mindistance`, and resumes the route in level indices 2 and 5 when he leaves.
class EnemyScript4 : public MissionGunman {
public:
    EnemyScript4();
};
