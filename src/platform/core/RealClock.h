#pragma once
#include <chrono>

#include "platform/core/Clock.h"

// The wall clock. SleepUntil wakes a little before the deadline and spins the rest; how early
// follows how late the system's wake-ups have lately been, so the spin stays a fraction of a
// millisecond while the deadline is still met.
class RealClock : public Clock {
public:
    RealClock();
    double Now() override;
    void Sleep(double seconds) override;
    void SleepUntil(double deadline) override;

    // How early the sleep ends before a deadline, in seconds.
    double wakeMargin() const { return margin_; }

private:
    void LearnLateness(double late);

    std::chrono::steady_clock::time_point start_;
    double margin_;
};
