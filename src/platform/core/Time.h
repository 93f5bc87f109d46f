/*
 * Holds the process-wide game clocks as static fields that the frame loop writes and game code
 * reads. BeginFrame sets the frame's deltas, then EnterStep and LeaveStep bracket each physics
 * step.
 */
#pragma once

// Game time. Inside a physics step deltaTime() reads the fixed step length.
class Time {
public:
    static float deltaTime() { return inStep_ ? fixedDeltaTime : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float time() { return static_cast<float>(time_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double timeAsDouble() { return time_; }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float realtimeSinceStartup();
    static int frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inStep_; }

    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;

    // Frame loop side.
    static void BeginFrame(double unscaledDelta);
    // A plain flag, not a counter: steps don't nest, and one LeaveStep ends the step.
    static void EnterStep() { inStep_ = true; }
    static void LeaveStep() { inStep_ = false; }
    static void Reset();

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    // Totals are doubles, so small frame deltas aren't lost to rounding as the sum grows; the
    // float getters narrow only the result.
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline int frameCount_ = 0;
    static inline bool inStep_ = false;
};
