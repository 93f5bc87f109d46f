#pragma once
#include <array>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/core/Vector3.h"

class GameObject;
class HeroCtrl;
class UIManager;
class ZombieSpawn;

// The adversaries of the ten mission groups, with the routes, volumes, vehicles and props around
// them, and the tuning that lets every mission be won and lost. Kept per mission in one table.
class MissionEnemies {
public:
    // What a gunman is made of in one mission.
    struct Tuning {
        int health = 60;
        int damage = 20;
        float mindistance = 7;
        float maxDistance = 16;
        // The firing clip's speed: shots come every 1.6 s / fireRate while the hero is in range.
        float fireRate = 0.5f;
    };

    struct Context {
        std::array<GameObject*, 10> groups{};
        std::array<Vector3, 10> sites{};
        GameObject* canvas = nullptr;
        GameObject* lose = nullptr;
        GameObject* fade = nullptr;
        HeroCtrl* hero = nullptr;
    };

    // What the director and the hero are handed.
    struct Built {
        GameObject* boss = nullptr;
        ZombieSpawn* spawner = nullptr;
        GameObject* robberBag = nullptr;
        PrefabRef police;
    };

    static Tuning For(int levelIndex);
    static Built Build(const Context& context);
};
