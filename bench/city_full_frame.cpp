// Whole headless frames of the gameplay scene as it plays: the hero in the park, cars driving the
// road graph (a police car every sixth), people walking the sidewalks, and a wanted level of three
// with its officers on foot closing in from their spawns. 100 cars with 200 people, then ten times
// both.
#include <algorithm>

#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "adversaries/AICharacterControl.h"
#include "adversaries/EnemyScript.h"
#include "content/ContentScenes.h"
#include "content/level1/Level1Streets.h"
#include "hero/HeroCtrl.h"
#include "missions/UIManager.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/TrafficSpawner.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr int kWantedLevel = 3;
const Vector3 kPark{0, 0.3f, 0};

template <class T> int Count() {
    int n = 0;
    for (const auto& go : SceneManager::GetActiveScene().objects())
        if (go && !go->pendingKill() && go->activeInHierarchy() && go->GetComponent<T>()) ++n;
    return n;
}

void LoadCity(int cars, int pedestrians) {
    ContentScenes::RegisterAll();
    SceneManager::LoadNow("Level1");
    GameObject::FindWithTag("Player")->transform()->SetPosition(kPark);
    auto* spawner = GameObject::Find("Traffic")->GetComponent<TrafficSpawner>();
    spawner->carBudget = cars;
    spawner->clearance = cars > 200 ? 6.0f : spawner->clearance;
    spawner->maxSpawnDistance = spawner->despawnDistance = 1000;
    Level1Streets::PlacePedestrians(pedestrians - Count<AICharacterControl>(), kPark);
    for (int step = 0; step < kWantedLevel; ++step)
        UIManager::_instance->LevelUpdate();
    // Two seconds: the cars are out on the road, the people walking, the officers on their way.
    for (int i = 0; i < 100; ++i)
        FrameLoop::RunFrame();
}
} // namespace

static void BM_FullLevel1Frame(benchmark::State& state) {
    BenchEngine engine;
    LoadCity(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    HeroCtrl* hero = GameObject::FindWithTag("Player")->GetComponent<HeroCtrl>();
    const int full = hero->CurrentHealth;
    int lowest = full;
    for (auto _ : state) {
        FrameLoop::RunFrame();
        // The officers fight him: kept alive, so that no lose panel pauses the city.
        lowest = std::min(lowest, hero->CurrentHealth);
        hero->CurrentHealth = full;
    }
    state.counters["cars"] = static_cast<double>(VehicleController::all().size());
    state.counters["pedestrians"] = Count<AICharacterControl>();
    state.counters["officers"] = Count<EnemyScript>();
    state.counters["bodies"] = PhysicsWorld::Active().bodyCount();
    state.counters["heroLowestHealth"] = lowest;
}
BENCHMARK(BM_FullLevel1Frame)
    ->Args({100, 200})
    ->Args({1000, 2000})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
