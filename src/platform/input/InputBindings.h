#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

// Which keys, pad buttons and sticks drive each named axis and button, and which pad buttons act
// as keys. Remappable; kept in the preferences store as one JSON text under `prefsKey`.
class InputBindings {
public:
    static constexpr const char* prefsKey = "input.bindings";
    // A named button takes at most this many keys.
    static constexpr int maxKeysPerButton = 10;

    enum class AxisKind { Keys, MouseX, MouseY, Wheel };
    struct Axis {
        std::string name;
        AxisKind kind = AxisKind::Keys;
        std::vector<KeyCode> negative;
        std::vector<KeyCode> positive;
    };
    struct Button {
        std::string name;
        std::vector<KeyCode> keys;
        std::vector<std::string> pad;
    };
    // A pad button that presses a key (or a mouse button) the game reads directly.
    struct PadKey {
        std::string pad;
        KeyCode key;
    };
    // A pad stick axis feeding a named axis, scaled (-1 flips it).
    struct PadAxis {
        std::string pad;
        std::string axis;
        float scale = 1;
    };

    std::vector<Axis> axes;
    std::vector<Button> buttons;
    std::vector<PadKey> padKeys;
    std::vector<PadAxis> padAxes;
    bool invertY = false;
    float lookSensitivity = 1;
    // Stick values nearer to 0 than this read as 0.
    float padDeadZone = 0.2f;

    static InputBindings Defaults();

    Axis* FindAxis(std::string_view name);
    Button* FindButton(std::string_view name);
    const Axis* FindAxis(std::string_view name) const;
    const Button* FindButton(std::string_view name) const;

    std::string ToJson() const;
    // Entries in the text replace the defaults' entries of the same name; nullopt and `error` set
    // when the text is not a bindings record.
    static std::optional<InputBindings> FromJson(std::string_view text, std::string& error);

    // From the preferences store; the defaults when nothing is stored or the stored text is
    // damaged (logged, and the stored text is left as it is).
    static InputBindings Load();
    void Save() const;
};
