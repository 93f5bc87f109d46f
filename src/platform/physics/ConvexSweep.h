#pragma once
#include <btBulletDynamicsCommon.h>

// Sweeps a convex shape (a sphere or a capsule) along a straight line against one collider shape
// and finds the first touch to within a few micrometres: Bullet's conservative cast gives a
// start, Newton steps on the exact distance finish it. A sweep that starts overlapping the
// shape does not hit it.
class ConvexSweep {
public:
    struct Hit {
        btScalar distance = 0;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};
    };

    ConvexSweep(const btConvexShape& cast, const btTransform& start, const btVector3& dir, btScalar length)
        : cast_(cast), start_(start), dir_(dir), length_(length) {}

    bool Against(const btCollisionObject& owner, const btCollisionShape& shape, const btTransform& pose,
                 btScalar maxDistance, Hit& hit) const;

private:
    // Distance between the cast shape moved by `distance` and the target; false when it failed.
    bool Gap(const btConvexShape& target, const btTransform& pose, btScalar distance, btScalar& gap,
             btVector3& normalOnTarget, btVector3& pointOnTarget) const;
    bool Refine(const btConvexShape& target, const btTransform& pose, btScalar from, btScalar maxDistance,
                Hit& hit) const;
    bool AgainstMesh(const btCollisionObject& owner, const btBvhTriangleMeshShape& mesh,
                     const btTransform& pose, btScalar maxDistance, Hit& hit) const;

    const btConvexShape& cast_;
    btTransform start_;
    btVector3 dir_;
    btScalar length_;
};
