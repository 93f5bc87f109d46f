#pragma once
#include <btBulletDynamicsCommon.h>

// Exact ray and sphere tests against one collider shape in its world pose. A ray that starts
// strictly inside a solid shape, or behind a mesh triangle, does not hit it.
class ShapeMath {
public:
    // `dir` is a unit vector; on a hit, t is the distance along it and normal the outward normal.
    static bool Ray(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                    const btVector3& dir, btScalar maxT, btScalar& t, btVector3& normal);
    static bool SphereOverlaps(const btCollisionShape& shape, const btTransform& pose,
                               const btVector3& center, btScalar radius);
    static btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                                       const btVector3& c);

private:
    static bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar maxT,
                       btScalar& t, btVector3& n);
    static bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& center, btScalar r,
                          btScalar maxT, btScalar& t, btVector3& n);
    static bool RayCapsule(const btVector3& o, const btVector3& d, int axis, btScalar halfHeight, btScalar r,
                           btScalar maxT, btScalar& t, btVector3& n);
    static bool RayMesh(const btBvhTriangleMeshShape& mesh, const btVector3& o, const btVector3& d,
                        btScalar maxT, btScalar& t, btVector3& n);
};
