#pragma once
#include <gtest/gtest.h>

#include "platform/core/ManualClock.h"
#include "platform/core/Vector3.h"

class GameObject;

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
    // A static box collider centred on `center`: a ground, a wall, an obstacle.
    static GameObject* Box(const char* name, const Vector3& center, const Vector3& size, int layer = 0);

    ManualClock clock{0.02};
};
