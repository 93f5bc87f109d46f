#pragma once
#include "platform/vehicle/TrafficSpawner.h"

class FollowCamera;
class GameObject;
class HeroCtrl;
class Transform;

// The traffic of "Level1": the road graph with its junctions and traffic lights made from the city's
// layout tables, the AI manager, the spawner keeping cars round the hero, and the car door that lets
// him drive one.
class Level1Traffic {
public:
    static constexpr int kCarBudget = 40;

    struct Built {
        GameObject* roads = nullptr;
        GameObject* traffic = nullptr;
        GameObject* door = nullptr;
    };
    // `hud` is the canvas the enter button goes on (may be null).
    static Built Build(HeroCtrl& hero, FollowCamera* camera, GameObject* hud);
    // The road graph alone: roads with their nodes, junctions, lights. Named "Roads".
    static GameObject* BuildRoads();
    // Sets a new car up to drive on from where the spawner puts it, with its own colour.
    static void ConfigureCar(GameObject& car, const TrafficSpawner::SpawnPoint& at, int index);
};
