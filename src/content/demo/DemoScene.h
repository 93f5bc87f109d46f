#pragma once

class Scene;

// A small showcase outside the game's own scenes: a lit ground with boxes, a capsule and a figure
// drawn from its bones, a camera and the sun, and a UI panel with a button, a slider and a text.
class DemoScene {
public:
    static constexpr const char* kName = "Demo";
    static constexpr int kBuildIndex = 6;

    static void Register();
    static void Build(Scene& scene);
};
