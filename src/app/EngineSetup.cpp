#include "app/EngineSetup.h"

#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"

void EngineSetup::Install(Mode mode) {
    Application::SetHeadless(mode == Mode::Headless);
    FrameHooks& hooks = FrameLoop::hooks();
    hooks = {};
    // Each subsystem adds its phases below.
}
