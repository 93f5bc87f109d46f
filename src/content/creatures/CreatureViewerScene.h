#pragma once

class Scene;

// The creature viewer: mission 7's zombie on a turntable under the viewer's clip buttons, with a
// way back to the menu. Build index 5, so the in-level debug key "5" reaches it.
class CreatureViewerScene {
public:
    static constexpr const char* kName = "CreatureViewer";
    static constexpr int kBuildIndex = 5;

    static void Register();
    static void Build(Scene& scene);
};
