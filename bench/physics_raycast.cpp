// 10,000 ray casts against a city-like static world: 2,000 building boxes of seeded sizes on a
// grid of blocks, and a ground. The rays mix what the game casts: long camera shots, short car
// sensors along the streets, and short ground probes straight down; then the same casts swept by a
// capsule.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRays.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr int kBuildings = 2000;
constexpr int kRays = 10000;
constexpr float kBlock = 30;

void BuildCity() {
    StaticState::ResetAll();
    Random::InitState(7);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(kBuildings))));
    for (int i = 0; i < kBuildings; ++i) {
        const float height = Random::Range(8.0f, 60.0f);
        GameObject* b = GameObject::Create("Building");
        b->transform()->SetPosition(
            {(i % side) * kBlock - side * kBlock / 2, height / 2, (i / side) * kBlock - side * kBlock / 2});
        b->AddComponent<BoxCollider>()->SetSize(
            {Random::Range(12.0f, 20.0f), height, Random::Range(12.0f, 20.0f)});
    }
    // The scene has run a step, as it has by the time the game casts.
    PhysicsWorld::Active().Step(0.02f);
}

std::vector<BenchRays::Ray> MakeRays() {
    const float half = 22 * kBlock;
    return BenchRays::StreetMix(kRays, Vector3(-half, 0, -half), Vector3(half, 0, half), -0.05f, 2000);
}
} // namespace

static void BM_10000RaycastsAgainst2000Buildings(benchmark::State& state) {
    BuildCity();
    const std::vector<BenchRays::Ray> rays = MakeRays();
    int hits = 0;
    for (auto _ : state) {
        hits = BenchRays::CastAll(rays);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    StaticState::ResetAll();
}
BENCHMARK(BM_10000RaycastsAgainst2000Buildings)->Unit(benchmark::kMillisecond);

// The same casts swept by a standing person's capsule: the character motor's and the camera's kind.
static void BM_10000CapsuleCastsAgainst2000Buildings(benchmark::State& state) {
    BuildCity();
    const std::vector<BenchRays::Ray> rays = MakeRays();
    const Vector3 up{0, 0.45f, 0};
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        RaycastHit hit;
        for (const BenchRays::Ray& r : rays)
            hits += Physics::CapsuleCast(r.origin - up, r.origin + up, 0.4f, r.direction, hit, r.length);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    StaticState::ResetAll();
}
BENCHMARK(BM_10000CapsuleCastsAgainst2000Buildings)->Unit(benchmark::kMillisecond);
