#include "platform/physics/ConvexSweep.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace {
constexpr btScalar kTouch = 1e-5f;
constexpr int kMaxSteps = 40;

// Bullet's sweep against a mesh, keeping the nearest triangle it touched.
struct NearestTriangle : btCollisionWorld::ConvexResultCallback {
    int triangle = -1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            point = r.m_hitPointLocal;
            normal = r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
};

// Reads one triangle of a mesh in the mesh's local space.
struct TriangleReader : btTriangleCallback {
    int wanted;
    btVector3 v[3];
    bool found = false;
    explicit TriangleReader(int index) : wanted(index) {}
    void processTriangle(btVector3* tri, int, int index) override {
        if (index != wanted) return;
        v[0] = tri[0];
        v[1] = tri[1];
        v[2] = tri[2];
        found = true;
    }
};
} // namespace

bool ConvexSweep::Gap(const btConvexShape& target, const btTransform& pose, btScalar distance, btScalar& gap,
                      btVector3& normalOnTarget, btVector3& pointOnTarget) const {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&cast_, &target, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = start_;
    input.m_transformA.setOrigin(start_.getOrigin() + dir_ * distance);
    input.m_transformB = pose;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult) return false;
    gap = result.m_distance;
    normalOnTarget = result.m_normalOnBInWorld;
    pointOnTarget = result.m_pointInWorld;
    return true;
}

bool ConvexSweep::Refine(const btConvexShape& target, const btTransform& pose, btScalar from,
                         btScalar maxDistance, Hit& hit) const {
    // The gap shrinks as a convex function of the distance travelled, so Newton steps from a
    // point before the touch never pass it.
    btScalar s = from;
    // A sweep exactly as long as the way to the touch reaches it, whatever the rounding.
    const btScalar limit = maxDistance + 1e-5f * (1 + maxDistance);
    for (int step = 0; step < kMaxSteps; ++step) {
        btScalar gap;
        btVector3 n, p;
        if (!Gap(target, pose, s, gap, n, p)) return false;
        if (gap <= kTouch) {
            if (s <= 0 && gap < 0) return false;
            hit.distance = std::min(s, maxDistance);
            hit.point = p;
            hit.normal = n;
            return true;
        }
        const btScalar approach = -dir_.dot(n);
        if (approach <= 1e-7f) return false;
        s += gap / approach;
        if (s > limit) return false;
    }
    return false;
}

bool ConvexSweep::Against(const btCollisionObject& owner, const btCollisionShape& shape,
                          const btTransform& pose, btScalar maxDistance, Hit& hit) const {
    if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return AgainstMesh(owner, static_cast<const btBvhTriangleMeshShape&>(shape), pose, maxDistance, hit);
    if (!shape.isConvex()) return false;
    // Bullet rounds box edges by the margin; the query wants the sharp box.
    btBoxShape sharpBox(btVector3(1, 1, 1));
    const btConvexShape* target = &static_cast<const btConvexShape&>(shape);
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        sharpBox = btBoxShape(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
        sharpBox.setMargin(0);
        target = &sharpBox;
    }
    btScalar gap;
    btVector3 n, p;
    // Starting inside (or touching) the shape: it is not reported.
    if (!Gap(*target, pose, 0, gap, n, p) || gap <= kTouch) return false;
    return Refine(*target, pose, 0, maxDistance, hit);
}

bool ConvexSweep::AgainstMesh(const btCollisionObject& owner, const btBvhTriangleMeshShape& mesh,
                              const btTransform& pose, btScalar maxDistance, Hit& hit) const {
    btTransform end = start_;
    end.setOrigin(start_.getOrigin() + dir_ * maxDistance);
    NearestTriangle nearest;
    btCollisionWorld::objectQuerySingle(&cast_, start_, end, const_cast<btCollisionObject*>(&owner), &mesh,
                                        pose, nearest, 0);
    if (nearest.triangle < 0) return false;
    // A sweep that starts on the mesh does not report it.
    if (nearest.m_closestHitFraction <= 0) return false;
    const btScalar coarse = nearest.m_closestHitFraction * maxDistance;
    hit.distance = coarse;
    hit.point = nearest.point;
    hit.normal = nearest.normal;
    // Finish on the triangle Bullet found, from a little before its stop (it stops up to a
    // millimetre short, sometimes just past).
    btTransform at = start_;
    at.setOrigin(start_.getOrigin() + dir_ * coarse);
    btVector3 lo, hi;
    cast_.getAabb(pose.inverse() * at, lo, hi);
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    TriangleReader reader(nearest.triangle);
    mesh.processAllTriangles(&reader, lo - pad, hi + pad);
    if (!reader.found) return true;
    btTriangleShape triangle(reader.v[0], reader.v[1], reader.v[2]);
    triangle.setMargin(0);
    const btScalar from = coarse > 0.01f ? coarse - 0.01f : 0;
    btScalar gap;
    btVector3 n, p;
    if (!Gap(triangle, pose, from, gap, n, p) || gap <= kTouch) return true;
    Hit fine;
    if (Refine(triangle, pose, from, maxDistance, fine)) hit = fine;
    return true;
}
