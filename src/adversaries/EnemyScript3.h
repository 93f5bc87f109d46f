#pragma once
#include "adversaries/MissionGunman.h"

// The faster gunman: a height ceiling instead of the floor snap, a chase of 0.5 a step that stops
// its route only in level index 2, a web hit that leaves its capsule alone and no mission rules at
// its death.
class EnemyScript3 : public MissionGunman {
public:
    EnemyScript3();
    // Public in this class.
    using MissionGunman::Attack;
};
