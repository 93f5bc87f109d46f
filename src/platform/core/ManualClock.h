#pragma once
#include "platform/core/Clock.h"

// Advances by the frame time at each frame, by the requested time at each sleep and by a tiny step
// at each read (as real time does during a busy wait, so busy waits end).
class ManualClock : public Clock {
public:
    explicit ManualClock(double frameTime = 0.02, double readStep = 1e-6)
        : frameTime(frameTime), readStep(readStep) {}

    double Now() override {
        now_ += readStep;
        return now_;
    }
    void Sleep(double seconds) override {
        if (seconds > 0) now_ += seconds;
        sleptTotal += seconds > 0 ? seconds : 0;
    }
    void SleepUntil(double deadline) override {
        if (deadline > now_) Sleep(deadline - now_);
    }
    void OnFrame() override { now_ += frameTime; }
    void Advance(double seconds) { now_ += seconds; }
    double Peek() const { return now_; }

    double frameTime;
    double readStep;
    double sleptTotal = 0;

private:
    double now_ = 0;
};
