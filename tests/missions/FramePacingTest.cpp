#include <gtest/gtest.h>

#include <vector>

#include "MissionFixture.h"
#include "platform/core/Application.h"
#include "platform/core/QualitySettings.h"

namespace {
// The frame's own work takes 5 ms of the 20 ms period, so pacing has 15 ms to hold.
class FramePacingTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        clock.frameTime = 0.005;
        LoadMissionScene();
    }
    // Durations of the next n frames.
    std::vector<double> FrameDurations(int n) {
        std::vector<double> out;
        for (int i = 0; i < n; ++i) {
            const double start = clock.Peek();
            RunFrames(1);
            out.push_back(clock.Peek() - start);
        }
        return out;
    }
};
} // namespace

TEST_F(FramePacingTest, CreationUnlocksTheFrameRateUntilTheFirstFrame) {
    EXPECT_EQ(QualitySettings::vSyncCount, 0);
    EXPECT_EQ(Application::targetFrameRate, 9999);
    RunFrames(1);
    EXPECT_EQ(Application::targetFrameRate, 60);
}

// Each frame ends on the 20 ms schedule, and the whole wait is slept: nothing is left to spin.
TEST_F(FramePacingTest, FramesEndOnScheduleAndTheWaitIsSlept) {
    const double start = director->frameDeadline();
    for (int n = 1; n <= 50; ++n) {
        RunFrames(1);
        ASSERT_NEAR(clock.Peek(), start + 0.02 * n, 1e-4) << "frame " << n;
    }
    // 20 ms - 5 ms of work, less the few clock reads of the frame itself.
    EXPECT_NEAR(clock.sleptTotal, 50 * 0.015, 50 * 1e-4);
}

// After a 1 s hitch the schedule is behind real time and is never reset: frames run unheld until
// it has caught up (1 s / 15 ms saved per frame, about 67 frames), then they are held again.
TEST_F(FramePacingTest, AfterAHitchFramesRunUnheldUntilTheScheduleCatchesUp) {
    FrameDurations(10);
    const double deadlineBefore = director->frameDeadline();
    clock.Advance(1.0);
    const std::vector<double> after = FrameDurations(90);
    for (int i = 0; i < 60; ++i)
        ASSERT_LT(after[i], 0.006) << "frame " << i << " after the hitch was held back";
    for (int i = 75; i < 90; ++i)
        ASSERT_NEAR(after[i], 0.02, 1e-4) << "frame " << i << " after the hitch";
    EXPECT_NEAR(director->frameDeadline(), deadlineBefore + 90 * 0.02, 1e-9);
}

TEST_F(FramePacingTest, PacingGoesOnWhilePaused) {
    director->GamePuase();
    for (double d : FrameDurations(5))
        EXPECT_NEAR(d, 0.02, 1e-4);
}
