#pragma once
#include "platform/core/Vector3.h"

class Collider;

// One point of a collision; the normal points from the other collider toward this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};
