/*
 * Brings the engine up headless on the fixture's own manual clock before a test and takes it down
 * after it. The clock is a fixture member, so TearDown uninstalls it before the fixture is
 * destroyed.
 */
#include "EngineFixture.h"

#include <cmath>

#include "app/EngineSetup.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

void EngineFixture::SetUp() {
    Clock::Install(&clock);
    EngineSetup::Install(EngineSetup::Mode::Headless);
    StaticState::ResetAll();
    Debug::StartCapture();
}

void EngineFixture::TearDown() {
    StaticState::ResetAll();
    Clock::Install(nullptr);
}

void EngineFixture::RunFrames(int n) {
    for (int i = 0; i < n; ++i)
        FrameLoop::RunFrame();
}

void EngineFixture::RunSeconds(double seconds) {
    // Rounded, since a quotient just under a whole number would lose a frame if truncated: 1 s at
    // 0.02 s is 50 frames.
    RunFrames(static_cast<int>(std::lround(seconds / clock.frameTime)));
}

GameObject* EngineFixture::Box(const char* name, const Vector3& center, const Vector3& size, int layer) {
    GameObject* box = GameObject::Create(name);
    box->layer = layer;
    box->transform()->SetPosition(center);
    box->AddComponent<BoxCollider>()->SetSize(size);
    return box;
}
