#pragma once
#include "adversaries/MissionGunman.h"

// The mission gunman: chases inside `maxDistance`, fires inside `mindistance`, and by the level
// index stops and resumes its route, sends the bystanders running and wins the mission by dying.
class EnemyScript1 : public MissionGunman {
public:
    EnemyScript1();
};
