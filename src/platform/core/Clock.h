#pragma once

// Where real time comes from: the wall clock in a window, a manual clock in tests and headless runs.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;
    virtual void Sleep(double seconds) = 0;
    // Returns once Now() has reached `deadline` (seconds on this clock), sleeping rather than
    // spinning for all but the last moment; at once when it has passed.
    virtual void SleepUntil(double deadline);
    // Called by the frame loop as a frame begins.
    virtual void OnFrame() {}

    static Clock& Current();
    static void Install(Clock* clock);
};
