#pragma once
#include "platform/core/Vector2.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen in this frame; positions in pixels of the UI's reference
// resolution, y up from the bottom edge (as Input::mousePosition).
struct Touch {
    int fingerId = -1;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Canceled;
};
