#pragma once
#include <btBulletDynamicsCommon.h>

#include "platform/core/Vector3.h"

class Rigidbody;
class Transform;

// The joint's anchor and axes as one world frame, and that frame in each body's own frame.
class JointFrame {
public:
    // x along `primary`, z along `secondary` made square to it.
    static btTransform World(const Transform& t, const Vector3& anchor, const Vector3& primary,
                             const Vector3& secondary);
    static btTransform InBody(const btRigidBody& body, const btTransform& world);
    // Moves a constraint's frame in `body` by `offset` (body axes); C has Bullet's A and B frames.
    template <class C> static void Shift(C& constraint, const btRigidBody& body, const btVector3& offset) {
        btTransform a = constraint.getAFrame();
        btTransform b = constraint.getBFrame();
        if (&constraint.getRigidBodyA() == &body) a.getOrigin() += offset;
        if (&constraint.getRigidBodyB() == &body) b.getOrigin() += offset;
        constraint.setFrames(a, b);
    }
};
