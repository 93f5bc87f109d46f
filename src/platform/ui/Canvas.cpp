/*
 * Works out the canvas's scale from the screen's size and keeps the live canvases sorted for
 * drawing.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/LiveList.h"
#include "platform/ui/Screen.h"

float Canvas::scaleFactor() const {
    // The floor keeps divisions by this scale away from zero.
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(constantScale, 1e-4f);
    const float refW = std::max(referenceResolution.x, 1.0f);
    const float refH = std::max(referenceResolution.y, 1.0f);
    const float logW = std::log2(static_cast<float>(Screen::width()) / refW);
    const float logH = std::log2(static_cast<float>(Screen::height()) / refH);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends the two ratios as powers of two, so opposite changes cancel: at match 0.5, half the
    // reference width (-1) and twice its height (+1) give 0, a scale of 1.
    return std::exp2(logW + (logH - logW) * match);
}

Rect Canvas::rect() const {
    const float s = scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

const std::vector<Canvas*>& Canvas::all() {
    return LiveList<Canvas>::Get().items();
}

void Canvas::OnEnable() {
    // Stable by sorting order: equal orders keep the order in which they came live.
    LiveList<Canvas>::Get().Insert(this, [](const Canvas* mine, const Canvas* other) {
        return mine->sortingOrder < other->sortingOrder;
    });
}

void Canvas::OnDisable() {
    LiveList<Canvas>::Get().Remove(this);
}
