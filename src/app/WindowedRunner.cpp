/*
 * Opens a window and runs frames on the real clock until a limit, a quit request or the caller's
 * own finished callback ends the loop. The clock, window and engine setup come first, then an
 * optional scene and the begin callback, which may load one itself. Once the window is open, each
 * return goes through Finish, which saves and shuts down. The status is 1 for a window or
 * screenshot failure and 2 for a failed scene or begin.
 */
#include "app/WindowedRunner.h"

#include <cstdio>
#include <exception>

#include "app/EngineSetup.h"
#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/RealClock.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiOverlay.h"

namespace {
// How long a paused window sleeps between looks at its events.
constexpr double kPausedPoll = 0.25;

// A limit of 0 or less is off; the first one reached ends the run.
struct RunLimits {
    int frames;
    double seconds;
    double startTime;
    bool Reached(int framesRun, double now) const {
        return (frames > 0 && framesRun >= frames) || (seconds > 0 && now - startTime >= seconds);
    }
};

// Vertical sync wins over a target frame rate, as the game expects of its platform.
void PaceFrame(Clock& clock, double frameStart) {
    if (QualitySettings::vSyncCount > 0 || Application::targetFrameRate <= 0) return;
    // Counted from the frame's start, so its work is included: at a rate of 50, a frame begun at
    // 10.00 waits until 10.02.
    clock.SleepUntil(frameStart + 1.0 / Application::targetFrameRate);
}

// The capture is read before the renderer shuts down. A failed screenshot turns status 0 into 1,
// but the save and the shutdown still follow.
int Finish(const WindowOptions& options, int status) {
    if (status == 0 && !options.screenshotPath.empty()) {
        std::string error;
        if (!PngWriter::Write(options.screenshotPath, Renderer::lastCapture(), error)) {
            std::fprintf(stderr, "webcity: %s\n", error.c_str());
            status = 1;
        }
    }
    PlayerPrefs::Save();
    UiOverlay::Shutdown();
    Renderer::Shutdown();
    Window::Close();
    return status;
}
} // namespace

int WindowedRunner::Run(const WindowOptions& options) {
    // Static because it stays installed after this call returns, when RunSession still has its
    // summary and cleanup to do.
    static RealClock clock;
    Clock::Install(&clock);
    std::string error;
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    if (!Window::Open(config, error)) {
        std::fprintf(stderr, "webcity: %s\n", error.c_str());
        return 1;
    }
    EngineSetup::Install(EngineSetup::Mode::Windowed);
    if (!options.scene.empty() && !SceneManager::LoadNow(options.scene)) {
        std::fprintf(stderr, "webcity: no scene named \"%s\"\n", options.scene.c_str());
        return Finish(options, 2);
    }
    try {
        if (options.begin) options.begin();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "webcity: %s\n", e.what());
        return Finish(options, 2);
    }
    const bool screenshot = !options.screenshotPath.empty();
    // Without a frame count the last frame is not known in advance, so every frame is kept.
    Renderer::SetCaptureEveryFrame(screenshot && options.frames <= 0);

    // Taken after begin, so loading the scene does not use up the seconds.
    const RunLimits limits{options.frames, options.seconds, clock.Now()};
    // Matches no count of 0 or more, so the first frame applies the setting; later ones do so only
    // on a change.
    int vSync = -1;
    int framesRun = 0;
    auto finished = [&] {
        return Application::quitRequested() || limits.Reached(framesRun, clock.Now()) ||
               (options.finished && options.finished());
    };
    while (!finished()) {
        Window::PumpEvents();
        // The events just pumped may have asked to quit; no further frame runs then.
        if (Application::quitRequested()) break;
        if (Window::paused()) {
            Window::WaitForEvent(kPausedPoll);
            continue;
        }
        if (vSync != QualitySettings::vSyncCount) Window::SetVSync(vSync = QualitySettings::vSyncCount);
        // Requested before the frame is run: with 40 frames, when framesRun is 39.
        if (screenshot && framesRun == options.frames - 1) Renderer::CaptureNextFrame();
        const double frameStart = clock.Now();
        FrameLoop::RunFrame();
        ++framesRun;
        if (options.afterFrame) options.afterFrame();
        PaceFrame(clock, frameStart);
    }
    return Finish(options, 0);
}
