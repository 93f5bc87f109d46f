#pragma once

class Scene;

// The suit-colour picker, reached from the shop's play button: the hero from the front and from
// the back in the chosen colour, the colour steps, four suit styles for "Snow1" and the way on.
class ColourScene {
public:
    static constexpr const char* kName = "Colour selection";
    static constexpr int kBuildIndex = 7;

    static void Register();
    static void Build(Scene& scene);
};
