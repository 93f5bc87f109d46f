/*
 * Brings up a hidden window with the windowed engine setup for tests that look at drawn pixels,
 * and takes it down in reverse order.
 */
#include "DisplayFixture.h"

#include <SDL2/SDL.h>

#include "XvfbServer.h"
#include "app/EngineSetup.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiOverlay.h"

void DisplayFixture::SetUp() {
    UiFixture::SetUp();
    if (!XvfbServer::Available()) GTEST_SKIP() << XvfbServer::reason();
    WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.hidden = true;
    std::string error;
    if (!Window::Open(config, error)) GTEST_SKIP() << error;
    EngineSetup::Install(EngineSetup::Mode::Windowed);
    ASSERT_TRUE(UiOverlay::initialized()) << "the windowed setup draws the UI";
}

// GoogleTest calls this even when SetUp skipped, so the shutdown calls also run with no window
// opened.
void DisplayFixture::TearDown() {
    UiOverlay::Shutdown();
    Renderer::Shutdown();
    Window::Close();
    UiFixture::TearDown();
}

void DisplayFixture::Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

void DisplayFixture::Frame() {
    Window::PumpEvents();
    FrameLoop::RunFrame();
}

// The capture is requested first, because it applies to the next frame drawn.
const FrameCapture& DisplayFixture::FrameAndCapture() {
    Renderer::CaptureNextFrame();
    Frame();
    return Renderer::lastCapture();
}
