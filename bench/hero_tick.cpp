#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include "BenchEngine.h"
#include "content/ContentScenes.h"
#include "hero/HeroCtrl.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace {
// The gameplay scene headless, the hero running forward on the stick.
class RunningHero {
public:
    RunningHero() {
        ContentScenes::RegisterAll();
        SceneManager::LoadNow("Level1");
        hero = GameObject::FindWithTag("Player")->GetComponent<HeroCtrl>();
        Input::Feed::SetAxisSource("bench", "Vertical", 1);
        for (int i = 0; i < 25; ++i)
            FrameLoop::RunFrame();
    }

    HeroCtrl* hero = nullptr;

private:
    BenchEngine engine_;
};
} // namespace

// One physics-step tick of the hero: input, ground casts, parameters and the Base mode.
static void BM_HeroTick(benchmark::State& state) {
    RunningHero scene;
    Time::EnterStep();
    const long before = counting_allocator::allocations;
    for (auto _ : state)
        scene.hero->dummyUpdate();
    state.counters["allocs/tick"] = static_cast<double>(counting_allocator::allocations - before) /
                                    static_cast<double>(state.iterations());
    Time::LeaveStep();
}
BENCHMARK(BM_HeroTick);

// A whole headless frame of the district with the hero running: tick, animator, physics.
static void BM_HeroFrame(benchmark::State& state) {
    RunningHero scene;
    const long before = counting_allocator::allocations;
    for (auto _ : state)
        FrameLoop::RunFrame();
    state.counters["allocs/frame"] = static_cast<double>(counting_allocator::allocations - before) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeroFrame);
