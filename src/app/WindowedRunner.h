#pragma once
#include <functional>
#include <string>

struct WindowOptions {
    // Loaded once the window is up; empty keeps the active scene.
    std::string scene;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // A PNG of the last frame, written as the run ends.
    std::string screenshotPath;
    // Stop after this many frames or seconds of real time; 0 runs until the window closes.
    int frames = 0;
    double seconds = 0;

    // Hooks of the launcher's run session, all optional. `begin` runs once the window, the real
    // clock and the engine setup are up, after `scene` (when given) has loaded; an exception from
    // it ends the run with its message and status 2. `afterFrame` runs after every frame; `finished` can end
    // the run early.
    std::function<void()> begin;
    std::function<void()> afterFrame;
    std::function<bool()> finished;
};

// Runs the game in a window on the real clock until it is closed, quits, or reaches its limit.
// Opens the window, installs the windowed engine setup (so subsystems that need the GL context
// find it), loads the scene and drives the frame loop; pauses while the window is out of focus.
class WindowedRunner {
public:
    // 0 on success; 1 when the window cannot open or the screenshot cannot be written; 2 for an
    // unknown scene. Messages go to stderr.
    static int Run(const WindowOptions& options);
};
