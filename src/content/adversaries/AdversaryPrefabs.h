#pragma once
#include "platform/core/Prefab.h"

// The templates copied at run time: the wanted level's police officer and the creature mission's
// zombie "ZombieHulk@run" (whose copies are named "ZombieHulk@run(Clone)", as the officer's web rule
// expects). Both carry `EnemyScript` on the enemy rig; neither has a health bar or counts for a
// mission.
class AdversaryPrefabs {
public:
    static constexpr const char* ZombieName = "ZombieHulk@run";

    struct Tuning {
        int health = 60;
        int damage = 20;
        float mindistance = 4;
        float maxDistance = 12;
        float giveUpDistance = 60;
        float fireRate = 0.6f;
    };

    static PrefabRef Police(const Tuning& tuning);
    static PrefabRef Zombie(const Tuning& tuning);
};
