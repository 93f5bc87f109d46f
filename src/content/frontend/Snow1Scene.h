#pragma once

class Scene;

// "Snow1": a small snow yard after the colour picker, showing the suit style handed over by the
// selection holder, with the ways back to the menu and into the city.
class Snow1Scene {
public:
    static constexpr const char* kName = "Snow1";
    static constexpr int kBuildIndex = 4;

    static void Register();
    static void Build(Scene& scene);
};
