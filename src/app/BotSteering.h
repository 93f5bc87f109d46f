#pragma once
#include "platform/core/Vector3.h"

// How a player on a stick and a mouse heads for a point on the ground: the look axis turns the
// hero toward the point's bearing, the move axis runs him there, easing off near it and stopping
// inside the arrival radius. The hero only turns while he moves (standing, the look axis circles
// the camera), so a point far off his heading is met at a creep, and a point reached while still
// facing away is crept toward until he faces it.
class BotSteering {
public:
    struct Command {
        // "Vertical", 0..1.
        float forward = 0;
        // "Mouse X" before the player's look sensitivity.
        float turn = 0;
        // Degrees from the hero's heading to the point, positive to his right.
        float bearing = 0;
        float distance = 0;
        bool arrived = false;
    };

    // Within this bearing the hero counts as facing the point.
    static constexpr float facingDegrees = 20;
    // Beyond this bearing the hero creeps, so he turns on the spot instead of circling the point.
    static constexpr float sharpTurnDegrees = 60;

    static Command Steer(const Vector3& heroPosition, const Vector3& heroForward, const Vector3& goal,
                         float arriveRadius);
    // On the way through a corner of a longer route: full pace, no easing off.
    static Command PassThrough(const Vector3& heroPosition, const Vector3& heroForward,
                               const Vector3& corner);
    // The look axis that turns the hero through `bearing` degrees without overshooting.
    static float Turn(float bearing);
    // Signed degrees on the ground plane from `forward` to `toward`, positive to the right.
    static float Bearing(const Vector3& forward, const Vector3& toward);
};
