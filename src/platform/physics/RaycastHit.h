#pragma once
#include "platform/core/Vector3.h"

class Collider;
class Rigidbody;
class Transform;

// The nearest hit of a ray or sweep. `point` is where the cast touched the collider; for sweeps
// `distance` is how far the shape's centre travelled. `transform` is the body's transform when the
// collider belongs to one, else the collider's own.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};
