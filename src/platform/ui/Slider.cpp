/*
 * Holds a slider's value and mirrors it in the fill and handle. Pointer positions and navigation
 * steps both end in SetValue, which passes the number to Store and invokes onValueChanged only if
 * the stored value changed. Awake and SetValueWithoutNotify call Store directly, so they update
 * the visuals without telling listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Inspector.h"

bool Slider::Store(float v) {
    // The two ends may come in either order, but std::clamp needs them ascending.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // A NaN would pass through the clamp and, never equal to itself, count as a change on each
    // call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    return changed;
}

void Slider::SetValue(float v) {
    if (Store(v)) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    Store(v);
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    // Equal ends would divide by zero, so such a slider rests at 0.
    return std::abs(span) < 1e-6f ? 0.0f : (value_ - minValue) / span;
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Awake() {
    Selectable::Awake();
    Store(value_);
}

void Slider::SetFromScreen(const Vector2& screen) {
    const RectTransform* rt = rectTransform();
    if (!rt || !IsInteractable()) return;
    const Rect r = rt->screenRect();
    float n = horizontal() ? (r.width > 0 ? (screen.x - r.x) / r.width : 0)
                           : (r.height > 0 ? (screen.y - r.y) / r.height : 0);
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - n : n);
}

bool Slider::OnMove(MoveDirection dir) {
    const bool along = horizontal() ? (dir == MoveDirection::Left || dir == MoveDirection::Right)
                                    : (dir == MoveDirection::Up || dir == MoveDirection::Down);
    if (!along || !IsInteractable()) return false;
    const bool forward = dir == MoveDirection::Right || dir == MoveDirection::Up;
    // A range of 0 to 50 moves by 5 for each key press.
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    // On a reversed slider Right and Up step towards minValue, to match the mirrored handle.
    SetValue(value_ + (forward != reversed() ? step : -step));
    return true;
}

void Slider::UpdateVisuals() {
    const float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    const int axis = horizontal() ? 0 : 1;
    // Writes only the slider's own axis, so the anchors across it keep their layout.
    auto set = [axis](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    if (RectTransform* fill = fillRect.get()) {
        set(fill->anchorMin, reversed() ? 1 - n : 0);
        set(fill->anchorMax, reversed() ? 1 : n);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed() ? 1 - n : n;
        set(handle->anchorMin, at);
        set(handle->anchorMax, at);
    }
}

void Slider::Inspect(Inspector& out) {
    out.Field("value", value_);
}
