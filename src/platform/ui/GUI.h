#pragma once
#include <string_view>

#include "platform/ui/Rect.h"

// Immediate-mode controls for OnGUI handlers. Rects are screen pixels with the origin at the
// top-left corner, y down, as immediate-mode layouts are written. Outside an OnGUI pass the calls
// draw nothing and report no press.
class GUI {
public:
    // True in the pass after a press and release on the button.
    static bool Button(const Rect& r, std::string_view label);
    static void Label(const Rect& r, std::string_view text);
    // A framed area with a title (groups a row of buttons).
    static void Box(const Rect& r, std::string_view title);
};
