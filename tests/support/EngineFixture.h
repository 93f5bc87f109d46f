#pragma once
#include <gtest/gtest.h>

#include "platform/core/ManualClock.h"

// Each test starts from a fresh process state: statics reset, an empty scene, a manual clock
// advancing 0.02 s per frame, and the log captured.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n frames of the engine loop.
    void RunFrames(int n);
    // Runs frames until `seconds` of clock time have passed.
    void RunSeconds(double seconds);

    ManualClock clock{0.02};
};
