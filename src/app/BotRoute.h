#pragma once
#include <vector>

#include "platform/core/Vector3.h"

// A way on foot around what stands between two points, the way a player who knows the streets
// takes it: straight when the hero fits along the line at head height, else the shortest way over a
// grid of the ground around both points, cut down to the corners where it turns. Waist-high
// obstacles do not count; the hero jumps those.
class BotRoute {
public:
    // Fills `corners` (cleared first) with the points to run through, the last one `to`. False when
    // no way was found within the searched area; `corners` then holds just `to`.
    static bool Plan(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
    // Whether the hero fits along the straight line between the points, near `to` excepted (the
    // goal itself may be solid).
    static bool Clear(const Vector3& from, const Vector3& to);
};
