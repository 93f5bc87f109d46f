/*
 * Measures how evenly frames are paced in real time and what the pacing costs in CPU. RunFrames
 * plays the same number of frames with a UIManager and then without one; the periods come from the
 * first run and the cost from the difference. BenchEngine is not used, since it would install a
 * manual clock. The results are the counters, while the benchmark's own time is just the length of
 * both runs.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "app/EngineSetup.h"
#include "missions/UIManager.h"
#include "platform/core/Clock.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/RealClock.h"
#include "platform/core/StaticState.h"

namespace {
constexpr int PacedFrames = 500;
constexpr double PeriodMs = 20.0;

// Counts only the calling thread's CPU time, so time spent asleep is left out but busy waiting
// shows.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct RunFigures {
    std::vector<double> periodsMs;
    double cpuPerFrameMs = 0;
};

// Runs PacedFrames frames of a scene holding only the director (or nothing), on the real clock.
RunFigures RunFrames(bool withDirector) {
    RealClock clock;
    Clock::Install(&clock);
    EngineSetup::Install(EngineSetup::Mode::Headless);
    StaticState::ResetAll();
    if (withDirector) {
        ConstructionScope scope;
        GameObject::Create("UIManager")->AddComponent<UIManager>();
    }
    FrameLoop::RunFrame();
    RunFigures out;
    out.periodsMs.reserve(PacedFrames);
    const double cpuStart = ThreadCpuSeconds();
    double last = WallSeconds();
    for (int i = 0; i < PacedFrames; ++i) {
        FrameLoop::RunFrame();
        const double now = WallSeconds();
        // Measured from the end of one frame to the end of the next, so the periods join without
        // gaps.
        out.periodsMs.push_back((now - last) * 1000.0);
        last = now;
    }
    out.cpuPerFrameMs = (ThreadCpuSeconds() - cpuStart) * 1000.0 / PacedFrames;
    StaticState::ResetAll();
    // The clock is a local, so it must be uninstalled before this function returns.
    Clock::Install(nullptr);
    return out;
}
} // namespace

// The mean frame period, the 99th percentile of each period's distance from 20 ms, and the CPU
// time per frame that pacing costs (the director's run minus an empty scene's).
static void BM_FramePacingOnTheRealClock(benchmark::State& state) {
    RunFigures paced;
    RunFigures bare;
    for (auto _ : state) {
        paced = RunFrames(true);
        bare = RunFrames(false);
    }
    double sum = 0;
    std::vector<double> deviations;
    for (double p : paced.periodsMs) {
        sum += p;
        deviations.push_back(std::abs(p - PeriodMs));
    }
    std::sort(deviations.begin(), deviations.end());
    // Nearest rank, turned into an index: 500 periods give 495 - 1 = 494, leaving five larger
    // deviations above it.
    const size_t p99 = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(deviations.size()))) - 1;
    const double mean = sum / static_cast<double>(paced.periodsMs.size());
    state.counters["mean_period_ms"] = mean;
    // Signed, so a mean of 20.5 ms gives 0.5 and frames that run short give a negative value.
    state.counters["mean_error_ms"] = mean - PeriodMs;
    state.counters["p99_deviation_ms"] = deviations[p99];
    state.counters["max_deviation_ms"] = deviations.back();
    state.counters["pacing_cpu_per_frame_ms"] = paced.cpuPerFrameMs - bare.cpuPerFrameMs;
}
BENCHMARK(BM_FramePacingOnTheRealClock)->Iterations(1)->Unit(benchmark::kMillisecond);
