#include "platform/core/RealClock.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#include <time.h>
#endif

namespace {
// Bounds of the early wake-up: never closer than this to the deadline, never spinning longer.
constexpr double kMinMargin = 0.0001;
constexpr double kMaxMargin = 0.0009;
// Each sleep forgets this share of the lateness seen before, so one slow wake-up fades in a few
// hundred frames.
constexpr double kForget = 0.005;

#ifdef __linux__
void SleepUntilMonotonic(std::chrono::steady_clock::time_point until) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}
#endif
} // namespace

RealClock::RealClock() : start_(std::chrono::steady_clock::now()), margin_(kMaxMargin) {
#ifdef __linux__
    // The kernel may otherwise let a timer fire up to 50 us late to batch wake-ups.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
#endif
}

double RealClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::Sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void RealClock::SleepUntil(double deadline) {
    const double wakeAt = deadline - margin_;
    if (Now() < wakeAt) {
        const auto until = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(wakeAt));
#ifdef __linux__
        // steady_clock is CLOCK_MONOTONIC on Linux, so the kernel can wake at the absolute time.
        SleepUntilMonotonic(until);
#else
        std::this_thread::sleep_until(until);
#endif
        LearnLateness(Now() - wakeAt);
    }
    while (Now() < deadline) {
    }
}

// The margin tracks a slowly fading maximum of the lateness, with room to spare.
void RealClock::LearnLateness(double late) {
    const double faded = margin_ * (1 - kForget) + kMinMargin * kForget;
    margin_ = std::clamp(std::max(faded, late * 1.5), kMinMargin, kMaxMargin);
}
