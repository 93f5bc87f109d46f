#pragma once
#include <string_view>

// Gamepad controls by their SDL game-controller names ("a", "leftshoulder", "leftx", ...).
class PadNames {
public:
    static constexpr int buttonCount = 21;
    // The button's index in SDL's order, or -1 for a name that is not a button.
    static int ButtonIndex(std::string_view name);
    static bool IsAxis(std::string_view name);
};
