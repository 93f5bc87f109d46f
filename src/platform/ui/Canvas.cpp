#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/StaticState.h"
#include "platform/ui/Screen.h"

namespace {
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
const bool registered = StaticState::Register([] { Live().clear(); });
} // namespace

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(constantScale, 1e-4f);
    const float refW = std::max(referenceResolution.x, 1.0f);
    const float refH = std::max(referenceResolution.y, 1.0f);
    const float logW = std::log2(static_cast<float>(Screen::width()) / refW);
    const float logH = std::log2(static_cast<float>(Screen::height()) / refH);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

Rect Canvas::rect() const {
    const float s = scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

const std::vector<Canvas*>& Canvas::all() {
    return Live();
}

void Canvas::OnEnable() {
    auto& live = Live();
    // Stable by sorting order: equal orders keep the order in which they came live.
    auto at = std::upper_bound(live.begin(), live.end(), sortingOrder,
                               [](int order, const Canvas* c) { return order < c->sortingOrder; });
    live.insert(at, this);
}

void Canvas::OnDisable() {
    std::erase(Live(), this);
}
