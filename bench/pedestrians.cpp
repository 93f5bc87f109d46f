#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include "BenchEngine.h"
#include "adversaries/AICharacterControl.h"
#include "content/level1/Level1Streets.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"

namespace {
// A 10 x 10 grid of 20 m blocks between 8 m streets, the blocks walkable slabs with a building on
// each, about the size of the district.
void BuildBlocks() {
    auto box = [](const Vector3& at, const Vector3& size, int area) {
        GameObject* g = GameObject::Create("Box");
        g->transform()->SetPosition(at);
        g->transform()->SetLocalScale(size);
        g->AddComponent<BoxCollider>();
        if (area != NavMeshArea::Walkable) g->AddComponent<NavMeshArea>()->area = area;
    };
    box({0, -0.5f, 0}, {290, 1, 290}, NavMeshArea::Road);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const Vector3 c(-126 + 28.0f * static_cast<float>(i), 0, -126 + 28.0f * static_cast<float>(j));
            box(c + Vector3(0, 0.05f, 0), {20, 0.1f, 20}, NavMeshArea::Walkable);
            box(c + Vector3(0, 5, 0), {14, 10, 14}, NavMeshArea::NotWalkable);
        }
    NavMesh::Bake();
}

Vector3 RandomWalkable() {
    Vector3 p;
    NavMesh::RandomPoint(p, 1 << NavMeshArea::Walkable);
    return p;
}

// Frames until every agent has its first path and the counts settle.
void WarmUp(int frames) {
    for (int i = 0; i < frames; ++i)
        FrameLoop::RunFrame();
}
} // namespace

// The crowd's step for 200 bare agents walking between random sidewalk points (no motor, no
// animation): path following, local avoidance, position write-back.
static void BM_CrowdUpdate200Agents(benchmark::State& state) {
    BenchEngine engine;
    BuildBlocks();
    Random::InitState(5);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        GameObject* g = GameObject::Create("Agent");
        g->transform()->SetPosition(RandomWalkable());
        agents.push_back(g->AddComponent<NavMeshAgent>());
    }
    WarmUp(2);
    for (NavMeshAgent* a : agents)
        a->SetDestination(RandomWalkable());
    WarmUp(50);
    NavMesh& mesh = *NavMesh::Active();
    for (auto _ : state) {
        mesh.Update(0.02f);
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && a->remainingDistance() < 0.5f) a->SetDestination(RandomWalkable());
    }
}
BENCHMARK(BM_CrowdUpdate200Agents)->Unit(benchmark::kMicrosecond);

// Whole frames of N pedestrians as the game builds them (agent, motor, animator on the rig, the
// wandering script) and nothing else; allocations counted over the measured frames.
static void BM_PedestriansInFull(benchmark::State& state) {
    BenchEngine engine;
    BuildBlocks();
    Random::InitState(9);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        ConstructionScope scope;
        Level1Streets::BuildPedestrian(RandomWalkable(), Random::Range(0.0f, 360.0f), i);
    }
    WarmUp(100);
    if (Time::deltaTime() <= 0) state.SkipWithError("the frame time is zero, nothing would advance");
    const long before = counting_allocator::allocations;
    for (auto _ : state)
        FrameLoop::RunFrame();
    state.counters["allocs/frame"] = static_cast<double>(counting_allocator::allocations - before) /
                                     static_cast<double>(state.iterations());
    state.counters["us/pedestrian"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PedestriansInFull)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
