#pragma once
#include "platform/core/Vector2.h"

// What the follow camera asks of the character it follows: the move input of this step, and the
// switch for the character's own look-axis turning (off while the camera circles him at rest).
class FollowTarget {
public:
    virtual ~FollowTarget() = default;
    virtual Vector2 MoveInput() const = 0;
    virtual void SetLookTurning(bool allowed) = 0;
    // 0 normally, up to 1 while the character moves fast and wide (a wall run, a swing): the
    // camera backs off to keep him and his surroundings in view.
    virtual float CameraPullBack() const { return 0; }
};
