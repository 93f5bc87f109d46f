#pragma once
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/physics/ContactPoint.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a collision handler is told about the other side of a touching pair.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // Velocity of the other side relative to this one, at the moment of contact.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};
