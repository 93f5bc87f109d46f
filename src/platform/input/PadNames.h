#pragma once
#include <string_view>

// Gamepad controls by their SDL game-controller names ("a", "leftshoulder", "leftx", ...).
class PadNames {
public:
    static constexpr int buttonCount = 21;
    // The button's index in SDL's order, or -1 for a name that is not a button.
    static int ButtonIndex(std::string_view name);
    static bool IsAxis(std::string_view name);
    // The two triggers also act as buttons, pressed from this far in: 0 "lefttrigger", 1
    // "righttrigger", -1 for any other name.
    static constexpr int triggerCount = 2;
    static constexpr float triggerPressed = 0.5f;
    static int TriggerIndex(std::string_view name);
    // A name a binding may give as a pad button: a button or a trigger.
    static bool IsPressable(std::string_view name);
};
