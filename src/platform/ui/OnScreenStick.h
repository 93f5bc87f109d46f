#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

// A thumb stick: the press point's offset from the stick's centre, over `radius`, sets two axes
// (-1..1, at most length 1). The knob follows the thumb; letting go returns both to 0.
class OnScreenStick : public Selectable {
public:
    OnScreenStick() { navigable = false; }

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // Canvas units from the centre to full deflection.
    float radius = 80;
    Ref<RectTransform> knob;

    const Vector2& value() const { return value_; }

    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override { Follow(e.position); }
    void OnDrag(const PointerEventData& e) override { Follow(e.position); }
    void OnPointerUp(const PointerEventData&) override { Set({0, 0}); }

private:
    void Follow(const Vector2& screen);
    void Set(const Vector2& v);

    Vector2 value_;
};
