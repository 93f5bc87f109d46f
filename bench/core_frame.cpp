/*
 * Measures the frame loop's own overhead, with 10,000 components that do nothing and with 1,000
 * coroutines that only wait for the next frame.
 */
#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"

namespace {
struct Empty : Behaviour {};

struct Waiter : Behaviour {
    // Never finishes, so all the routines are still waiting in each timed frame.
    Coroutine Loop() {
        for (;;)
            co_await NextFrame();
    }
};
} // namespace

static void BM_FrameOf10000EmptyBehaviours(benchmark::State& state) {
    BenchEngine engine;
    for (int i = 0; i < 10000; ++i)
        GameObject::Create("e")->AddComponent<Empty>();
    FrameLoop::RunFrame();
    for (auto _ : state)
        FrameLoop::RunFrame();
}
BENCHMARK(BM_FrameOf10000EmptyBehaviours)->Unit(benchmark::kMicrosecond);

static void BM_FrameOf1000RunningRoutines(benchmark::State& state) {
    BenchEngine engine;
    for (int i = 0; i < 1000; ++i) {
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    // Untimed, which keeps first-frame work of the new components out of the figure.
    FrameLoop::RunFrame();
    for (auto _ : state)
        FrameLoop::RunFrame();
}
BENCHMARK(BM_FrameOf1000RunningRoutines)->Unit(benchmark::kMicrosecond);
