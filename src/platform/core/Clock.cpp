/*
 * Hands out the installed clock, or a real one when none is installed, and supplies the default
 * wait for a deadline.
 */
#include "platform/core/Clock.h"

#include "platform/core/RealClock.h"

namespace {
Clock*& installed() {
    static Clock* c = nullptr;
    return c;
}
} // namespace

Clock& Clock::Current() {
    static RealClock fallback;
    Clock* c = installed();
    return c ? *c : fallback;
}

void Clock::Install(Clock* clock) {
    installed() = clock;
}

void Clock::SleepUntil(double deadline) {
    const double remaining = deadline - Now();
    if (remaining > 0) Sleep(remaining);
    // Covers a Sleep that returns early.
    while (Now() < deadline) {
    }
}
