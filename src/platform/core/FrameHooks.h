#pragma once
#include <functional>

// The engine subsystems the frame loop drives, installed once by the executable or a test.
// Any hook may be empty (headless runs have no renderer).
struct FrameHooks {
    std::function<void()> sampleInput;
    std::function<void()> animatePhysicsMode;
    std::function<void()> stepPhysics;
    std::function<void()> sendContacts;
    // The navigation crowd's one step, after the frame's scripts asked for their destinations.
    std::function<void()> updateNavigation;
    std::function<void()> animateNormalMode;
    std::function<void()> render;
    // After pending destruction and scene loads (the preferences store's debounced flush).
    std::function<void()> endFrame;
};
