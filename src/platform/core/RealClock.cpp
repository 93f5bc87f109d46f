#include "platform/core/RealClock.h"

#include <thread>

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::Sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
