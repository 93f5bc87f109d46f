/*
 * Turns a joint's anchor and two axes into a world frame with square unit axes, and a world frame
 * into one body's own.
 */
#include "platform/physics/JointFrame.h"

#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"

btTransform JointFrame::World(const Transform& t, const Vector3& anchor, const Vector3& primary,
                              const Vector3& secondary) {
    btVector3 x = BulletConvert::ToBt(t.TransformDirection(primary));
    // An axis of no length cannot be normalized, so world x stands in.
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 z = BulletConvert::ToBt(t.TransformDirection(secondary));
    // Takes away the part of z along x: with x (1, 0, 0), z (0.6, 0.8, 0) becomes (0, 0.8, 0),
    // then (0, 1, 0) once normalized.
    z -= x * x.dot(z);
    if (z.length2() < 1e-12f) {
        // The secondary axis was parallel to the primary: any square axis will do.
        btVector3 y;
        btPlaneSpace1(x, y, z);
    }
    z.normalize();
    // This order makes the basis right-handed; x.cross(z) would mirror it.
    const btVector3 y = z.cross(x);
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, BulletConvert::ToBt(t.TransformPoint(anchor)));
}

btTransform JointFrame::InBody(const btRigidBody& body, const btTransform& world) {
    return body.getWorldTransform().inverse() * world;
}
