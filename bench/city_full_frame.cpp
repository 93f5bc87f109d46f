// Whole headless frames of the gameplay scene as it plays: the hero in the park, cars driving the
// road graph (a police car every sixth), people walking the sidewalks, and a wanted level of three
// with its officers on foot closing in from their spawns. 100 cars with 200 people, then ten times
// both.
//
// What the figure means: the city is first played until it has settled (every car of the budget
// on the road, every walker's first path planned, then two more seconds), so no spawning or first
// planning falls in the timed frames. Each frame is then timed on its own; `p50` and `p90` are the
// median and the 90th percentile frame in milliseconds. The run is repeated on a freshly loaded
// city, which plays the same frames every time (the simulation is deterministic), so what differs
// between repetitions is the machine alone: read the median of the repetitions' `p50`.
#include <algorithm>
#include <chrono>
#include <vector>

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
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/TrafficSpawner.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr int kWantedLevel = 3;
const Vector3 kPark{0, 0.3f, 0};
// Frames played after the spawning and first planning are done, before any is timed.
constexpr int kSettleFrames = 100;
// A city that never settles is measured anyway, after this many frames.
constexpr int kMostWarmupFrames = 2000;

template <class T> int Count() {
    int n = 0;
    for (const auto& go : SceneManager::GetActiveScene().objects())
        if (go && !go->pendingKill() && go->activeInHierarchy() && go->GetComponent<T>()) ++n;
    return n;
}

// The hero is kept alive, so that no lose panel pauses the city while the officers fight him.
class City {
public:
    City(int cars, int pedestrians) {
        ContentScenes::RegisterAll();
        SceneManager::LoadNow("Level1");
        GameObject::FindWithTag("Player")->transform()->SetPosition(kPark);
        spawner_ = GameObject::Find("Traffic")->GetComponent<TrafficSpawner>();
        spawner_->carBudget = cars;
        spawner_->clearance = cars > 200 ? 6.0f : spawner_->clearance;
        spawner_->maxSpawnDistance = spawner_->despawnDistance = 1000;
        Level1Streets::PlacePedestrians(pedestrians - Count<AICharacterControl>(), kPark);
        for (int step = 0; step < kWantedLevel; ++step)
            UIManager::_instance->LevelUpdate();
        hero_ = GameObject::FindWithTag("Player")->GetComponent<HeroCtrl>();
        full_ = lowest_ = hero_->CurrentHealth;
    }

    void Settle() {
        for (int frame = 0; frame < kMostWarmupFrames && !Spawned(); ++frame)
            Play();
        for (int frame = 0; frame < kSettleFrames; ++frame)
            Play();
    }

    void Play() {
        FrameLoop::RunFrame();
        lowest_ = std::min(lowest_, hero_->CurrentHealth);
        hero_->CurrentHealth = full_;
    }

    int lowestHealth() const { return lowest_; }

private:
    bool Spawned() const {
        return spawner_->carsInPlay() >= spawner_->carBudget && NavMesh::Active()->waitingToPlan() == 0;
    }

    TrafficSpawner* spawner_ = nullptr;
    HeroCtrl* hero_ = nullptr;
    int full_ = 0;
    int lowest_ = 0;
};

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    const auto at =
        values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}
} // namespace

static void BM_FullLevel1Frame(benchmark::State& state) {
    BenchEngine engine;
    City city(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    city.Settle();
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        city.Play();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frameMs.push_back(took.count() * 1e3);
    }
    state.counters["p50"] = Percentile(frameMs, 0.5);
    state.counters["p90"] = Percentile(frameMs, 0.9);
    state.counters["cars"] = static_cast<double>(VehicleController::all().size());
    state.counters["pedestrians"] = Count<AICharacterControl>();
    state.counters["officers"] = Count<EnemyScript>();
    state.counters["bodies"] = PhysicsWorld::Active().bodyCount();
    state.counters["heroLowestHealth"] = city.lowestHealth();
}
BENCHMARK(BM_FullLevel1Frame)
    ->Args({100, 200})
    ->Iterations(500)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullLevel1Frame)
    ->Args({1000, 2000})
    ->Iterations(100)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
