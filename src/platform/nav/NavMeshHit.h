#pragma once
#include <limits>

#include "platform/core/Vector3.h"

// The answer of a mesh query. Without a hit the position is at infinity, so a caller that forgets
// to test `hit` sends nobody to a real place.
struct NavMeshHit {
    bool hit = false;
    Vector3 position{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::infinity()};
    float distance = std::numeric_limits<float>::infinity();
    int area = -1;
};
