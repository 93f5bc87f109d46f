#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

class Canvas;
class RectTransform;

// A drawn UI element. Needs a RectTransform on its object; it draws and catches the pointer only
// while enabled on an active object.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // Whether the element catches the pointer (buttons, panels) or lets it through (labels, icons).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The colour a control in front multiplies in to show highlight and press.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    Color drawColor() const { return color * tint_; }

private:
    mutable Ref<RectTransform> rect_;
    Color tint_ = Color::white();
};
