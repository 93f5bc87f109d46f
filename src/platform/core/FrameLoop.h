#pragma once
#include "platform/core/FrameHooks.h"

// One rendered frame, in the engine's fixed phase order.
class FrameLoop {
public:
    static FrameHooks& hooks();
    static void RunFrame();
    static int stepsLastFrame();
    // Time spent in the physics steps of the last frame (seconds of real time).
    static double physicsTimeLastFrame();
    static void Reset();
};
