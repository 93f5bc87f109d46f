/*
 * Turns a press point into a deflection and feeds it to the game as two axes. Follow works it out,
 * and Set stores it, feeds it and moves the knob, doing nothing when it is unchanged.
 */
#include "platform/ui/OnScreenStick.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace {
constexpr std::string_view kSource = "onscreen stick";
}

void OnScreenStick::OnDisable() {
    Set({0, 0});
    Selectable::OnDisable();
}

void OnScreenStick::Follow(const Vector2& screen) {
    const RectTransform* rt = rectTransform();
    if (!rt || radius <= 0) return;
    const Canvas* canvas = rt->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The press is in pixels and radius in canvas units: with radius 100 and scale 2, a press 100
    // pixels off centre gives 0.5.
    Vector2 v = (screen - rt->screenRect().center()) / (radius * scale);
    if (v.magnitude() > 1) v = v.normalized();
    Set(v);
}

void OnScreenStick::Set(const Vector2& v) {
    if (v == value_) return;
    value_ = v;
    Input::Feed::SetAxisSource(kSource, horizontalAxis, v.x);
    Input::Feed::SetAxisSource(kSource, verticalAxis, v.y);
    if (RectTransform* k = knob.get()) k->anchoredPosition = v * radius;
}
