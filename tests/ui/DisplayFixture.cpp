#include "DisplayFixture.h"

#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/EngineSetup.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiOverlay.h"

namespace {
// One Xvfb for the whole test program when there is no display, stopped at exit.
struct Xvfb {
    pid_t pid = -1;
    std::string error;

    bool Start() {
        if (std::getenv("DISPLAY") || pid > 0) return true;
        if (!std::filesystem::exists("/usr/bin/Xvfb")) {
            error = "no display and Xvfb is not installed (package xvfb)";
            return false;
        }
        for (int display = 90 + static_cast<int>(getpid() % 200);; ++display) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            if (std::filesystem::exists(socket)) continue;
            const std::string name = ":" + std::to_string(display);
            pid = fork();
            if (pid == 0) {
                execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                      "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            // Waiting for a child process to come up, not for game time.
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!std::filesystem::exists(socket)) {
                error = "Xvfb did not start on " + name;
                return false;
            }
            setenv("DISPLAY", name.c_str(), 1);
            std::atexit([] { Stop(); });
            return true;
        }
    }
    static void Stop();
};
Xvfb xvfb;
void Xvfb::Stop() {
    if (xvfb.pid > 0) {
        kill(xvfb.pid, SIGTERM);
        waitpid(xvfb.pid, nullptr, 0);
        xvfb.pid = -1;
    }
}
} // namespace

void DisplayFixture::SetUp() {
    UiFixture::SetUp();
    if (!xvfb.Start()) GTEST_SKIP() << xvfb.error;
    WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.hidden = true;
    std::string error;
    if (!Window::Open(config, error)) GTEST_SKIP() << error;
    EngineSetup::Install(EngineSetup::Mode::Windowed);
    ASSERT_TRUE(UiOverlay::initialized()) << "the windowed setup draws the UI";
}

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

const FrameCapture& DisplayFixture::FrameAndCapture() {
    Renderer::CaptureNextFrame();
    Frame();
    return Renderer::lastCapture();
}
