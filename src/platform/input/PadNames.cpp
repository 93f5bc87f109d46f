/*
 * Answers what kind of gamepad control a name stands for and which index it has, by exact,
 * case-sensitive search in two fixed tables. The functions keep no state, so they can be called in
 * any order. A name missing from the tables gives -1 or false rather than an error.
 */
#include "platform/input/PadNames.h"

#include <algorithm>
#include <array>

namespace {
// The position in this table is the index ButtonIndex returns, "a" being 0 and "touchpad" 20, so
// entries must not be reordered or left out.
constexpr std::array<std::string_view, PadNames::buttonCount> buttons = {"a",
                                                                         "b",
                                                                         "x",
                                                                         "y",
                                                                         "back",
                                                                         "guide",
                                                                         "start",
                                                                         "leftstick",
                                                                         "rightstick",
                                                                         "leftshoulder",
                                                                         "rightshoulder",
                                                                         "dpup",
                                                                         "dpdown",
                                                                         "dpleft",
                                                                         "dpright",
                                                                         "misc1",
                                                                         "paddle1",
                                                                         "paddle2",
                                                                         "paddle3",
                                                                         "paddle4",
                                                                         "touchpad"};
// The triggers are listed here too: "lefttrigger" is an axis for IsAxis and also has index 0 in
// TriggerIndex.
constexpr std::array<std::string_view, 6> axes = {"leftx",  "lefty",       "rightx",
                                                  "righty", "lefttrigger", "righttrigger"};
} // namespace

int PadNames::ButtonIndex(std::string_view name) {
    auto it = std::find(buttons.begin(), buttons.end(), name);
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

bool PadNames::IsAxis(std::string_view name) {
    return std::find(axes.begin(), axes.end(), name) != axes.end();
}

int PadNames::TriggerIndex(std::string_view name) {
    if (name == "lefttrigger") return 0;
    if (name == "righttrigger") return 1;
    return -1;
}

// "a" passes as a button and "righttrigger" as a trigger, but "leftx" fails, being an axis with no
// pressed state here.
bool PadNames::IsPressable(std::string_view name) {
    return ButtonIndex(name) >= 0 || TriggerIndex(name) >= 0;
}
