#pragma once
#include <btBulletDynamicsCommon.h>

#include "platform/physics/ConvexSweep.h"

// Closed-form sweeps for the common cases, in place of the general convex sweep: a sphere against
// a box or a sphere, a capsule against a sphere or a box. Same answers as ConvexSweep (distance the cast
// shape's centre travels, point on the target, the target's outward normal there); a sweep that
// starts touching or overlapping the target does not hit it.
class SphereSweep {
public:
    using Hit = ConvexSweep::Hit;

    // A sphere of `radius` from `from` along unit `dir`, at most `maxDistance`.
    static bool SphereAgainstSphere(const btVector3& from, btScalar radius, const btVector3& dir,
                                    btScalar maxDistance, const btVector3& centre, btScalar targetRadius,
                                    Hit& hit);
    // Against the sharp box of half extents `half` at `pose`.
    static bool SphereAgainstBox(const btVector3& from, btScalar radius, const btVector3& dir,
                                 btScalar maxDistance, const btTransform& pose, const btVector3& half,
                                 Hit& hit);
    // A capsule whose cap spheres are centred on p1 and p2; `distance` is that of their midpoint.
    static bool CapsuleAgainstSphere(const btVector3& p1, const btVector3& p2, btScalar radius,
                                     const btVector3& dir, btScalar maxDistance, const btVector3& centre,
                                     btScalar targetRadius, Hit& hit);
    // A capsule against the sharp box of half extents `half` at `pose`.
    static bool CapsuleAgainstBox(const btVector3& p1, const btVector3& p2, btScalar radius,
                                  const btVector3& dir, btScalar maxDistance, const btTransform& pose,
                                  const btVector3& half, Hit& hit);
};
