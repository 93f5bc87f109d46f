#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/ObjectSelector.h"

// The command line, checked.
struct LaunchOptions {
    std::string scene;
    std::optional<int> level;
    bool headless = false;
    // Stop after this many frames or seconds; neither runs until the game quits.
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<uint32_t> seed;
    std::string scriptPath;
    bool bot = false;
    std::vector<ObjectSelector> trace;
    std::string dataDir;
    // A windowed run's log goes to the terminal as well as to the log file.
    bool verbose = false;
    // Window options, for the windowed runner.
    std::string screenshotPath;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    // --fullscreen, --width or --height was given: they win over the player's stored choice.
    bool windowGiven = false;
};
