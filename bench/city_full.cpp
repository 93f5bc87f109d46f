// The full city of the gameplay scene, headless: its load, one physics step of its static world
// with the hero on it, and 10,000 rays of the kinds the game casts against it.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "content/ContentScenes.h"
#include "content/level1/CityLayout.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
struct Ray {
    Vector3 origin, direction;
    float length;
};

// Camera shots along the streets and up at the towers, short sensors, ground probes.
std::vector<Ray> CityRays() {
    const CityLayout& city = CityLayout::Get();
    Random::InitState(11);
    std::vector<Ray> rays;
    for (int i = 0; i < 10000; ++i) {
        const Vector3 at{Random::Range(city.min.x, city.max.x), 1.5f, Random::Range(city.min.z, city.max.z)};
        const float yaw = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
        const Vector3 flat{std::sin(yaw), 0, std::cos(yaw)};
        switch (i % 3) {
        case 0:
            rays.push_back({at + Vector3(0, 2, 0), Vector3::Normalize(flat + Vector3(0, 0.1f, 0)), 300});
            break;
        case 1:
            rays.push_back({at, flat, 10});
            break;
        default:
            rays.push_back({at + Vector3(0, 0.9f, 0), Vector3::down(), 1.5f});
            break;
        }
    }
    return rays;
}
} // namespace

static void BM_FullCityLoad(benchmark::State& state) {
    BenchEngine engine;
    ContentScenes::RegisterAll();
    for (auto _ : state)
        SceneManager::LoadNow("Level1");
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene().objects().size());
}
BENCHMARK(BM_FullCityLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_FullCityPhysicsStep(benchmark::State& state) {
    BenchEngine engine;
    ContentScenes::RegisterAll();
    SceneManager::LoadNow("Level1");
    for (int i = 0; i < 25; ++i)
        FrameLoop::RunFrame();
    for (auto _ : state)
        PhysicsWorld::Active().Step(0.02f);
}
BENCHMARK(BM_FullCityPhysicsStep)->Unit(benchmark::kMicrosecond);

static void BM_10000RaysAgainstFullCity(benchmark::State& state) {
    BenchEngine engine;
    ContentScenes::RegisterAll();
    SceneManager::LoadNow("Level1");
    FrameLoop::RunFrame();
    const std::vector<Ray> rays = CityRays();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        RaycastHit hit;
        for (const Ray& r : rays)
            hits += Physics::Raycast(r.origin, r.direction, hit, r.length);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_10000RaysAgainstFullCity)->Unit(benchmark::kMillisecond);
