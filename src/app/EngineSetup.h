#pragma once

// Wires the engine subsystems into the frame loop's phases. The one place that knows them all.
class EngineSetup {
public:
    enum class Mode { Headless, Windowed };
    static void Install(Mode mode);
};
