#pragma once
#include <chrono>

#include "platform/core/Clock.h"

class RealClock : public Clock {
public:
    RealClock();
    double Now() override;
    void Sleep(double seconds) override;

private:
    std::chrono::steady_clock::time_point start_;
};
