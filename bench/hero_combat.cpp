#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include "app/EngineSetup.h"
#include "content/ContentScenes.h"
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/ManualClock.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// The gameplay scene headless with the pistol drawn by the weapon key, the hero standing still in
// the armed tree. Log lines are counted, not printed.
class ArmedHero {
public:
    ArmedHero() {
        Clock::Install(&clock_);
        EngineSetup::Install(EngineSetup::Mode::Headless);
        StaticState::ResetAll();
        Debug::SetSink([this](std::string_view) { ++logLines; });
        PlayerPrefs::SetInt("locks2", 2);
        ContentScenes::RegisterAll();
        SceneManager::LoadNow("Level1");
        hero = GameObject::FindWithTag("Player")->GetComponent<HeroCtrl>();
        Frames(5);
        for (int press = 0; press < 2; ++press) {
            Input::Feed::KeyDown(KeyCode::Q);
            Frames(1);
            Input::Feed::KeyUp(KeyCode::Q);
            Frames(1);
        }
        Frames(60);
    }
    ~ArmedHero() {
        Debug::SetSink(nullptr);
        StaticState::ResetAll();
        Clock::Install(nullptr);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            FrameLoop::RunFrame();
    }
    bool Ready() const {
        return hero->baseState == HeroCtrl::BaseState::Combat &&
               hero->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("MoveTreePistol");
    }

    HeroCtrl* hero = nullptr;
    long logLines = 0;

private:
    ManualClock clock_{0.02};
};
} // namespace

// One physics-step tick of the armed hero (input, ground casts, parameters, the combat mode with its
// two log lines) and his IK pass: the feet probes and the aim.
static void BM_HeroCombatTickWithIK(benchmark::State& state) {
    ArmedHero scene;
    if (!scene.Ready()) {
        state.SkipWithError("the pistol was not drawn");
        return;
    }
    Time::EnterStep();
    const long allocs = counting_allocator::allocations;
    const long lines = scene.logLines;
    for (auto _ : state) {
        scene.hero->dummyUpdate();
        scene.hero->OnAnimatorIK(1);
        scene.hero->OnAnimatorIK(2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/tick"] = static_cast<double>(counting_allocator::allocations - allocs) / n;
    state.counters["log lines/tick"] = static_cast<double>(scene.logLines - lines) / n;
    Time::LeaveStep();
}
BENCHMARK(BM_HeroCombatTickWithIK);

// The combat mode's own part of that tick and the IK pass, without the input, ground casts and
// climb-volume refresh that every mode's tick shares.
static void BM_CombatStepAndIK(benchmark::State& state) {
    ArmedHero scene;
    if (!scene.Ready()) {
        state.SkipWithError("the pistol was not drawn");
        return;
    }
    Time::EnterStep();
    for (auto _ : state) {
        scene.hero->_Combat();
        scene.hero->OnAnimatorIK(1);
        scene.hero->OnAnimatorIK(2);
    }
    Time::LeaveStep();
}
BENCHMARK(BM_CombatStepAndIK);

// One pistol shot: flash, sound, the 2000-unit ray from the camera through the city past the hero's
// own colliders, the tag table, the tracer and the spark. A frame now and then lets the routines
// that hide the tracer finish.
static void BM_HeroShot(benchmark::State& state) {
    ArmedHero scene;
    int shots = 0;
    for (auto _ : state) {
        scene.hero->Shooting();
        if (++shots % 256 == 0) {
            state.PauseTiming();
            ArmedHero::Frames(1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HeroShot);
