// The full city of the gameplay scene, headless: its load (the navigation mesh from its cache after
// the first), one physics step of its world with the hero on it, 10,000 rays of the kinds the game
// casts against it, and the hero's tick while he climbs.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "BenchRays.h"
#include "content/ContentScenes.h"
#include "content/level1/CityLayout.h"
#include "hero/HeroCtrl.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// Camera shots along the streets and up at the towers, short sensors, ground probes.
std::vector<BenchRays::Ray> CityRays() {
    const CityLayout& city = CityLayout::Get();
    Random::InitState(11);
    return BenchRays::StreetMix(10000, city.min, city.max, 0.1f, 300);
}
} // namespace

// A data folder of its own, so the navigation mesh is baked once and read from its cache after.
static void BM_FullCityLoad(benchmark::State& state) {
    BenchEngine engine;
    const std::string dir = (std::filesystem::temp_directory_path() / "webcity-bench-city").string();
    std::string error;
    PlayerPrefs::Open(dir, &error);
    ContentScenes::RegisterAll();
    SceneManager::LoadNow("Level1");
    for (auto _ : state)
        SceneManager::LoadNow("Level1");
    PlayerPrefs::Close();
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene().objects().size());
}
BENCHMARK(BM_FullCityLoad)->Unit(benchmark::kMillisecond)->Iterations(6);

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
    const std::vector<BenchRays::Ray> rays = CityRays();
    int hits = 0;
    for (auto _ : state) {
        hits = BenchRays::CastAll(rays);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_10000RaysAgainstFullCity)->Unit(benchmark::kMillisecond);

// One physics-step tick of the hero hanging on a climb wall of the full city: input, ground casts,
// parameters and the climb mode with its distance keeping.
static void BM_ClimbModeTick(benchmark::State& state) {
    BenchEngine engine;
    ContentScenes::RegisterAll();
    SceneManager::LoadNow("Level1");
    HeroCtrl* hero = GameObject::FindWithTag("Player")->GetComponent<HeroCtrl>();
    hero->transform()->SetPosition(Vector3(95, 0.2f, 85.8f));
    hero->GetComponent<Rigidbody>()->SetPosition(Vector3(95, 0.2f, 85.8f));
    for (int i = 0; i < 10; ++i)
        FrameLoop::RunFrame();
    Input::Feed::SetAxisSource("bench", "Vertical", 1);
    Input::Feed::KeyDown(KeyCode::E);
    FrameLoop::RunFrame();
    Input::Feed::KeyUp(KeyCode::E);
    for (int i = 0; i < 150; ++i)
        FrameLoop::RunFrame();
    Input::Feed::SetAxisSource("bench", "Vertical", 0);
    FrameLoop::RunFrame();
    Time::EnterStep();
    for (auto _ : state)
        hero->dummyUpdate();
    Time::LeaveStep();
    state.counters["climbing"] = hero->baseState == HeroCtrl::BaseState::Climb ? 1 : 0;
    state.counters["climbState"] = static_cast<double>(hero->climbState);
}
BENCHMARK(BM_ClimbModeTick);
