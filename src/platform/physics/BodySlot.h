#pragma once
#include <cstdint>

#include "platform/core/Vector3.h"

class btRigidBody;
class GameObject;
class Rigidbody;
class Transform;

// What the world's passes over its bodies read and write each step, one body after another in one
// array (in sync order), so that a step over thousands of bodies walks that array instead of
// chasing each body's components.
struct BodySlot {
    // Null once the body has left the world; the slot goes at the next sync.
    Rigidbody* rigidbody = nullptr;
    btRigidBody* body = nullptr;
    Transform* transform = nullptr;
    // Its object (for the layer), read beside the transform rather than through it.
    const GameObject* object = nullptr;
    // Changes of the transform (and its parents) up to this stamp are in the simulation.
    uint64_t syncedStamp = 0;
    // The transform's stamp and depth as the sync pass found them.
    uint64_t seenStamp = 0;
    // Centre of mass relative to the transform's position, in the transform's rotated frame.
    Vector3 comOffset;
    // Velocity at the start of the last step: what a collision reports.
    Vector3 startVelocity;
    float drag = 0;
    float angularDrag = 0;
    int depth = 0;
    // The layer and parent the colliders on the body's own object were built for.
    int builtLayer = -1;
    const Transform* builtParent = nullptr;
    bool kinematic = false;
    // Some collider rides on a child object, which may move within the body.
    bool childColliders = false;
    bool wasActive = false;
    // A MovePosition or MoveRotation waits for the next step.
    bool moveQueued = false;
    // A kinematic body moved by MovePosition writes its pose back after the step.
    bool writeKinematic = false;
};
