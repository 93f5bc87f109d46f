#pragma once
#include "platform/core/Vector2.h"

// One pointer's state as the event system hands it to a control (screen pixels, origin bottom-left).
struct PointerEventData {
    // -1 the mouse, otherwise a touch's finger id.
    int pointerId = -1;
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the previous event of this pointer.
    Vector2 delta;
};

enum class MoveDirection { Left, Up, Right, Down };
