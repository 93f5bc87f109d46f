#pragma once
#include <string>

#include "platform/ui/Graphic.h"

// A line or block of text in the element's rectangle, drawn in DejaVu Sans.
class Text : public Graphic {
public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    Text() { raycastTarget = false; }

    std::string text;
    // Canvas units (pixels at the reference resolution).
    int fontSize = 14;
    Anchor alignment = Anchor::UpperLeft;
    // Breaks lines at spaces to fit the width; '\n' always breaks.
    bool wrap = true;

    void Inspect(Inspector& out) override;
};
