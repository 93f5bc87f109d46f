/*
 * Drives one frame through the active scene, the static services and the optional hooks, in a
 * fixed order. Frame time is measured from one time reading to the next and added to an
 * accumulator, which pays for physics in fixed steps; the remainder carries over to later frames.
 * Queued destruction and scene loads wait until the scripts, rendering and routines are done.
 */
#include "platform/core/FrameLoop.h"

#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/DestroyQueue.h"
#include "platform/core/Routines.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"

namespace {
struct LoopState {
    FrameHooks hooks;
    double lastFrameStart = 0;
    bool started = false;
    double accumulator = 0;
    int stepsLastFrame = 0;
    double physicsTime = 0;
};

LoopState& S() {
    static LoopState s;
    return s;
}

// Calling an empty std::function throws, so unset hooks are skipped here.
void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

const bool registered = StaticState::Register([] { FrameLoop::Reset(); });
} // namespace

FrameHooks& FrameLoop::hooks() {
    return S().hooks;
}
int FrameLoop::stepsLastFrame() {
    return S().stepsLastFrame;
}
double FrameLoop::physicsTimeLastFrame() {
    return S().physicsTime;
}

void FrameLoop::Reset() {
    // The next frame then takes a new start time, so the gap before it isn't counted as frame
    // time. The hooks stay installed.
    S().started = false;
    S().accumulator = 0;
    S().stepsLastFrame = 0;
}

void FrameLoop::RunFrame() {
    LoopState& s = S();
    Clock& clock = Clock::Current();
    if (!s.started) {
        s.lastFrameStart = clock.Now();
        s.started = true;
    }
    clock.OnFrame();

    // 1. input
    Call(s.hooks.sampleInput);

    // 2. time
    const double now = clock.Now();
    Time::BeginFrame(now - s.lastFrameStart);
    s.lastFrameStart = now;
    // This reference is used until Compact, so a pending scene load has to come after that.
    Scene& scene = SceneManager::GetActiveScene();

    // 3. Start of behaviours that have not started
    scene.StartPending();

    // 4. physics steps; a tiny tolerance keeps float sums of the frame time from skipping a step
    s.accumulator += Time::deltaTime();
    s.stepsLastFrame = 0;
    const double stepStart = clock.Now();
    const double step = Time::fixedDeltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for later. The time
    // scale is read again before each step, so a handler that sets it to 0 stops the remaining
    // ones.
    while (Time::timeScale > 0 && s.accumulator >= step - 1e-7) {
        s.accumulator -= step;
        Time::EnterStep();
        scene.RunFixedUpdate();
        Call(s.hooks.animatePhysicsMode);
        Call(s.hooks.stepPhysics);
        Call(s.hooks.sendContacts);
        Time::LeaveStep();
        ++s.stepsLastFrame;
    }
    // The tolerance can let a step overdraw the accumulator by up to 1e-7; that tiny debt is
    // dropped.
    if (s.accumulator < 0) s.accumulator = 0;
    s.physicsTime = clock.Now() - stepStart;

    // 5. Update
    scene.RunUpdate();
    // 6. routines
    Routines::ResumeFrame();
    // 6b. navigation: the crowd moves every agent once
    Call(s.hooks.updateNavigation);
    // 7. animators in normal mode
    Call(s.hooks.animateNormalMode);
    // 8. LateUpdate
    scene.RunLateUpdate();
    // 9. render
    Call(s.hooks.render);
    // 10. end of frame
    Routines::ResumeEndOfFrame();
    DestroyQueue::ProcessDue();
    scene.Compact();
    SceneManager::ProcessPendingLoad();
    Call(s.hooks.endFrame);
    Debug::Flush();
}
