#pragma once
#include <string>
#include <string_view>

#include "platform/input/KeyCode.h"

// Key names as scripts and saved bindings write them: lowercase letters, digits, "space",
// "return", "escape", "left shift", "up", "f1" ... "f12", "mouse 0" ... "mouse 6".
class KeyNames {
public:
    // KeyCode::None for a name that is not a key.
    static KeyCode Parse(std::string_view name);
    // "" for a code without a name.
    static std::string_view Name(KeyCode key);
    // A name as a player reads it on screen: "left shift" -> "Left Shift"; "-" for none.
    static std::string Caption(std::string_view name);
};
