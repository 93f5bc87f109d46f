#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchEngine.h"
#include "content/ContentScenes.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshCache.h"

namespace {
NavMesh& LoadLevel1() {
    ContentScenes::RegisterAll();
    SceneManager::LoadNow("Level1");
    return *NavMesh::Active();
}
} // namespace

// The navigation mesh of Level1 built from its colliders, no cache.
static void BM_Level1MeshCold(benchmark::State& state) {
    BenchEngine engine;
    NavMesh& mesh = LoadLevel1();
    for (auto _ : state) {
        const NavMeshBakeReport r = mesh.BakeScene(SceneManager::GetActiveScene(), {}, "");
        state.counters["polygons"] = r.polygons;
        state.counters["tiles"] = r.tiles;
    }
}
BENCHMARK(BM_Level1MeshCold)->Unit(benchmark::kMillisecond);

// The same mesh loaded from its cache file (geometry gathered and hashed, file read and checked).
static void BM_Level1MeshFromCache(benchmark::State& state) {
    BenchEngine engine;
    NavMesh& mesh = LoadLevel1();
    const std::string file = (std::filesystem::temp_directory_path() / "webcity-bench-navmesh.bin").string();
    mesh.BakeScene(SceneManager::GetActiveScene(), {}, file);
    for (auto _ : state)
        if (!mesh.BakeScene(SceneManager::GetActiveScene(), {}, file).fromCache)
            state.SkipWithError("cache missed");
    std::filesystem::remove(file);
}
BENCHMARK(BM_Level1MeshFromCache)->Unit(benchmark::kMillisecond);

// One nearest-point query on the Level1 mesh, from points scattered over the city.
static void BM_SamplePosition(benchmark::State& state) {
    BenchEngine engine;
    LoadLevel1();
    Random::InitState(3);
    std::vector<Vector3> points;
    for (int i = 0; i < 1024; ++i)
        points.emplace_back(Random::Range(-180.0f, 180.0f), Random::Range(0.0f, 2.0f),
                            Random::Range(-180.0f, 250.0f));
    size_t i = 0;
    NavMeshHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NavMesh::SamplePosition(points[i++ & 1023], hit, 2.5f));
    }
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);
