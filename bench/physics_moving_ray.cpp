// One ray cast right after a physics step among 1,000 moving bodies: the cost of bringing the query
// tree of moving objects up to date plus the cast itself. Only the ray is timed; the step is not.
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr int kBodies = 1000;
constexpr float kHalf = 150;

// Boxes drifting without gravity in a closed room, so they never fall asleep.
std::vector<Rigidbody*> BuildDrifters() {
    std::vector<Rigidbody*> bodies;
    StaticState::ResetAll();
    Random::InitState(3);
    Physics::SetGravity(Vector3::zero());
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({2 * kHalf, 1, 2 * kHalf});
    for (int i = 0; i < kBodies; ++i) {
        GameObject* box = GameObject::Create("Drifter");
        box->transform()->SetPosition(
            {Random::Range(-kHalf, kHalf), Random::Range(1.0f, 20.0f), Random::Range(-kHalf, kHalf)});
        box->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
        auto* body = box->AddComponent<Rigidbody>();
        body->SetVelocity({Random::Range(-8.0f, 8.0f), 0, Random::Range(-8.0f, 8.0f)});
        bodies.push_back(body);
    }
    PhysicsWorld::Active().Step(0.02f);
    return bodies;
}
} // namespace

static void BM_OneRayAfterStepWith1000MovingBodies(benchmark::State& state) {
    BuildDrifters();
    PhysicsWorld& world = PhysicsWorld::Active();
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        world.Step(0.02f);
        const auto start = std::chrono::steady_clock::now();
        hits += Physics::Raycast({0, 5, -kHalf}, {0.1f, 0, 1}, hit, 2 * kHalf);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    benchmark::DoNotOptimize(hits);
    state.counters["bodies"] = kBodies;
    StaticState::ResetAll();
}
BENCHMARK(BM_OneRayAfterStepWith1000MovingBodies)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
// The cast alone, with the tree already brought up to date after the step.
static void BM_OneRayOnAnUpToDateTreeOf1000MovingBodies(benchmark::State& state) {
    BuildDrifters();
    PhysicsWorld& world = PhysicsWorld::Active();
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        world.Step(0.02f);
        world.movingTree();
        const auto start = std::chrono::steady_clock::now();
        hits += Physics::Raycast({0, 5, -kHalf}, {0.1f, 0, 1}, hit, 2 * kHalf);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = hits;
    StaticState::ResetAll();
}
BENCHMARK(BM_OneRayOnAnUpToDateTreeOf1000MovingBodies)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
// Every body's box fitted where the step left it (the step does this as it writes the bodies
// out), then the refit of the boxes above them before the next query.
static void BM_RefitOfTheMovingTreeWith1000Bodies(benchmark::State& state) {
    const std::vector<Rigidbody*> bodies = BuildDrifters();
    PhysicsWorld& world = PhysicsWorld::Active();
    world.Step(0.02f);
    world.movingTree();
    for (auto _ : state) {
        for (const Rigidbody* body : bodies)
            world.BodyMoved(*body);
        benchmark::DoNotOptimize(&world.movingTree());
    }
    StaticState::ResetAll();
}
BENCHMARK(BM_RefitOfTheMovingTreeWith1000Bodies)->Unit(benchmark::kMicrosecond);
