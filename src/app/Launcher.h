#pragma once

// Parses the command line and runs the game headless or in a window.
class Launcher {
public:
    static int Main(int argc, char** argv);
};
