/*
 * Checks how frame time turns into fixed steps and game time, using a Recorder to count the steps
 * and the fixture's clock to set the frame length. Each test runs a first frame and clears the
 * recorded steps before it measures, so start-up does not count.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Recorder.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"

class TimeTest : public EngineFixture {};

// The frame time is in seconds, and the expected steps are the total over all frames: 10 frames of
// 0.05 s hold 0.5 s, or 25 steps of 0.02 s.
struct StepCase {
    double frameTime;
    int frames;
    int expectedSteps;
};

TEST_F(TimeTest, FixedStepsPerFrameFollowTheAccumulator) {
    const StepCase cases[] = {
        {0.02, 10, 10},               // one step a frame
        {0.01, 10, 5},                // every other frame
        {0.05, 10, 25},               // two or three a frame
        {0.1, 3, 15},   {1.0, 2, 33}, // frame time capped at 1/3 s
    };
    for (const StepCase& c : cases) {
        // Each case starts from fresh engine state, so no time left in the accumulator carries
        // over.
        StaticState::ResetAll();
        clock.frameTime = c.frameTime;
        auto* r = GameObject::Create("r")->AddComponent<Recorder>();
        FrameLoop::RunFrame(); // Start frame: the first frame measures from the loop's start
        r->stepDeltas.clear();
        RunFrames(c.frames);
        // One step of slack allows for a remainder carried in or out. With the cap, two frames of
        // 1 s count as 0.667 s, or 33 steps.
        EXPECT_NEAR(static_cast<double>(r->stepDeltas.size()), c.expectedSteps, 1)
            << "frame time " << c.frameTime;
        for (float d : r->stepDeltas)
            EXPECT_FLOAT_EQ(d, 0.02f) << "deltaTime inside a step is the step length";
    }
}

TEST_F(TimeTest, NoStepRunsAtTimeScaleZeroAndGameTimeStops) {
    auto* r = GameObject::Create("r")->AddComponent<Recorder>();
    RunFrames(2);
    Time::timeScale = 0;
    r->stepDeltas.clear();
    float before = Time::time();
    float unscaledBefore = Time::unscaledTime();
    RunFrames(10);
    EXPECT_TRUE(r->stepDeltas.empty());
    EXPECT_FLOAT_EQ(Time::time(), before);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    // Unscaled time keeps running: 10 frames of 0.02 s.
    EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, 0.2, 1e-3);
}

TEST_F(TimeTest, HalfTimeScaleHalvesGameTimeAndSteps) {
    auto* r = GameObject::Create("r")->AddComponent<Recorder>();
    RunFrames(1);
    Time::timeScale = 0.5f;
    r->stepDeltas.clear();
    float before = Time::time();
    RunFrames(20);
    // 20 frames of 0.02 s at half speed give 0.2 s of game time, which holds 10 steps.
    EXPECT_NEAR(Time::time() - before, 0.2, 1e-3);
    EXPECT_NEAR(static_cast<double>(r->stepDeltas.size()), 10, 1);
}
