#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"

// Parses the command line and runs the game headless or in a window.
class Launcher {
public:
    // Registers the game's scenes, then runs with the process's arguments and streams.
    static int Main(int argc, char** argv);
    // With the scenes registered so far; `args` without the program name. 0 after a run, 2 for a
    // bad option, script, scene or data folder (one line on `err` naming the problem).
    static int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
    // The options checked and the scene chosen, without running anything; nullopt after --help
    // (printed on `out`). Throws std::runtime_error with the one-line problem.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::FILE* out);
};
