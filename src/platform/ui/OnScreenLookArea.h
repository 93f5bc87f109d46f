#pragma once
#include <string>

#include "platform/core/Vector2.h"
#include "platform/ui/Selectable.h"

// A region of the screen where dragging a finger turns the view: the drag's motion each frame
// feeds "Mouse X" and "Mouse Y" as the mouse's motion would.
class OnScreenLookArea : public Selectable {
public:
    OnScreenLookArea() { navigable = false; }

    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    // Axis units per reference pixel of drag (the mouse's own scale).
    float sensitivity = 0.1f;

    void Update() override;
    void OnDisable() override;
    void OnDrag(const PointerEventData& e) override;

private:
    void Feed(float x, float y);
    Vector2 accumulated_;
    int dragFrame_ = -1;
    bool feeding_ = false;
};
