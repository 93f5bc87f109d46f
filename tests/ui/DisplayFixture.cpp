#include "DisplayFixture.h"

#include <epoxy/gl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {
// One Xvfb for the whole test program, stopped at exit.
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video: " << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("ui test", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << "SDL window: " << SDL_GetError();
    gl = SDL_GL_CreateContext(window);
    if (!gl) GTEST_SKIP() << "GL 3.3 context: " << SDL_GetError();
    glViewport(0, 0, 1280, 720);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void DisplayFixture::TearDown() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    UiFixture::TearDown();
}

uint32_t DisplayFixture::PixelAt(int x, int y) const {
    uint32_t rgba = 0;
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
    return rgba;
}
