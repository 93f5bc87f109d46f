/*
 * Gives each immediate-mode button an invisible selectable twin that lights up when selected and
 * runs the given callback on submit. Add records the button's pixel rectangle and places the twin;
 * LateUpdate places them all again whenever the canvas scale changes.
 */
#include "frontend/ImmediateButtonFocus.h"

#include "frontend/SubmitOnlyButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr Color kLit{1.0f, 0.82f, 0.2f, 1};
constexpr Color kUnlit{1, 1, 1, 0};
} // namespace

ImmediateButtonFocus* ImmediateButtonFocus::Build(GameObject* canvas) {
    auto* focus = canvas->AddComponent<ImmediateButtonFocus>();
    focus->canvas_ = canvas->GetComponent<Canvas>();
    return focus;
}

SubmitOnlyButton* ImmediateButtonFocus::Add(const std::string& label, const Rect& rect,
                                            std::function<void()> press) {
    GameObject* go = GameObject::Create(label + " focus", gameObject());
    auto* place = go->AddComponent<RectTransform>();
    go->AddComponent<Image>();
    auto* button = go->AddComponent<SubmitOnlyButton>();
    button->colors.normalColor = kUnlit;
    button->colors.highlightedColor = kUnlit;
    button->colors.pressedColor = kLit;
    button->colors.selectedColor = kLit;
    button->onSubmit = std::move(press);
    twins_.push_back({place, rect});
    // Placed at once, because LateUpdate skips twins added while the scale stays the same.
    Place(twins_.back(), canvas_ ? canvas_->scaleFactor() : 1);
    return button;
}

void ImmediateButtonFocus::LateUpdate() {
    const float scale = canvas_ ? canvas_->scaleFactor() : 1;
    if (scale == placedScale_) return;
    placedScale_ = scale;
    for (const Twin& twin : twins_)
        Place(twin, scale);
}

void ImmediateButtonFocus::Place(const Twin& twin, float scale) const {
    if (!twin.place || scale <= 0) return;
    // Grow by the rim in pixels, then convert to canvas units. A button at (100, 50) sized 200 x
    // 40, at scale 2, becomes (96, 46) sized 208 x 48, then (48, 23) sized 104 x 24; y is negated
    // because canvas y points up.
    const Rect r{twin.rect.x - kRim, twin.rect.y - kRim, twin.rect.width + 2 * kRim,
                 twin.rect.height + 2 * kRim};
    const Rect units = r.Scaled(1 / scale);
    twin.place->Place({0, 1}, {units.x, -units.y}, units.size());
}
