/*
 * Answers ray and sphere-overlap queries against one Bullet shape, without a collision world. The
 * query is moved into the shape's own space and dispatched on the shape type: boxes, spheres and
 * capsules are solved directly, and meshes go through Bullet's triangle traversal with the
 * callbacks below. Other shape types report no hit and no overlap. Ray directions must have length
 * 1, which makes t a distance. A ray that starts strictly inside a box, sphere or capsule misses
 * it, and t and the normal from Ray are written on a hit alone.
 */
#include "platform/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace {
// Closest point of the segment from -h to +h along `axis` to p.
btVector3 ClosestOnAxisSegment(const btVector3& p, int axis, btScalar h) {
    btVector3 q(0, 0, 0);
    // The segment runs through the origin, so the other two coordinates stay 0. h must not be
    // negative, or the clamp range is invalid.
    q[axis] = std::clamp(p[axis], -h, h);
    return q;
}

// Keeps the nearest hit as a fraction of the ray, starting from 1, its far end. Returning the
// fraction makes Bullet skip triangles further away, and a hit at exactly 1 is not counted.
struct NearestTriangle : btTriangleRaycastCallback {
    using btTriangleRaycastCallback::btTriangleRaycastCallback;
    btScalar best = 1;
    btVector3 normal{0, 0, 0};
    bool hit = false;
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int, int) override {
        if (hitFraction < best) {
            best = hitFraction;
            normal = hitNormalLocal;
            hit = true;
        }
        return hitFraction;
    }
};

struct TriangleOverlap : btTriangleCallback {
    btVector3 center;
    btScalar radius2 = 0;
    bool overlaps = false;
    void processTriangle(btVector3* tri, int, int) override {
        // The traversal goes on after a match, so later triangles return early and cannot reset
        // the result.
        if (overlaps) return;
        overlaps =
            (ShapeMath::ClosestOnTriangle(center, tri[0], tri[1], tri[2]) - center).length2() <= radius2;
    }
};
} // namespace

bool ShapeMath::Ray(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                    const btVector3& dir, btScalar maxT, btScalar& t, btVector3& normal) {
    // The inverse assumes a pose of rotation and translation without scale. Lengths are then the
    // same in both spaces, and t needs no conversion back.
    const btTransform inverse = pose.inverse();
    const btVector3 o = inverse * from;
    const btVector3 d = inverse.getBasis() * dir;
    btVector3 n;
    bool hit = false;
    // A ray exactly as long as the way to a surface reaches it, whatever the rounding.
    const btScalar limit = maxT;
    // With maxT 10 the tests search to about 10.00011.
    maxT += 1e-5f * (1 + maxT);
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        hit = RayBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), maxT, t, n);
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        hit = RaySphere(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), maxT,
                        t, n);
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(shape);
        hit = RayCapsule(o, d, c.getUpAxis(), c.getHalfHeight(), c.getRadius(), maxT, t, n);
        break;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE:
        hit = RayMesh(static_cast<const btBvhTriangleMeshShape&>(shape), o, d, maxT, t, n);
        break;
    default:
        break;
    }
    if (!hit) return false;
    // Takes the extra reach back off, so a surface found at 10.00005 for a maxT of 10 is reported
    // at 10.
    t = std::min(t, limit);
    normal = (pose.getBasis() * n).normalized();
    return true;
}

bool ShapeMath::RayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar maxT,
                       btScalar& t, btVector3& n) {
    if (std::fabs(o.x()) < half.x() && std::fabs(o.y()) < half.y() && std::fabs(o.z()) < half.z())
        return false;
    // Intersects the ray's intervals between the three pairs of faces; the latest entry is the
    // hit. With half size 1, origin (-3, 0, 0) and direction (1, 0, 0), x gives 2 to 4, so t is 2
    // and the normal (-1, 0, 0).
    btScalar enter = 0, exit = maxT;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, where dividing would blow up. The ray is either outside
        // them for its whole length or not limited by them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - o[i]) / d[i];
        btScalar t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        exit = std::min(exit, t1);
        // Also rejects a box behind the origin, whose exit is below 0, and one beyond maxT, where
        // exit started.
        if (enter > exit) return false;
    }
    if (enterAxis < 0) {
        // On the surface already: the face the origin lies on faces the ray.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(std::fabs(o[i]) - half[i]) <= 1e-6f * (1 + half[i]) && o[i] * d[i] < 0)
                enterAxis = i;
        // A ray that starts on a face and runs along it or away from it is a miss.
        if (enterAxis < 0) return false;
    }
    t = enter;
    n = btVector3(0, 0, 0);
    n[enterAxis] = d[enterAxis] > 0 ? -1 : 1;
    return true;
}

bool ShapeMath::RaySphere(const btVector3& o, const btVector3& d, const btVector3& center, btScalar r,
                          btScalar maxT, btScalar& t, btVector3& n) {
    const btVector3 m = o - center;
    const btScalar c = m.length2() - r * r;
    // c is negative inside the sphere, and b is positive when the ray points away from the centre.
    if (c < 0) return false;
    const btScalar b = m.dot(d);
    if (b > 0) return false;
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    // The nearer root: from 5 units away, straight at radius 2, b is -5, c is 21 and disc is 4, so
    // hitT is 3. The max stops rounding from giving a negative distance at the surface.
    const btScalar hitT = std::max(btScalar(0), -b - std::sqrt(disc));
    if (hitT > maxT) return false;
    t = hitT;
    n = (m + d * hitT).normalized();
    return true;
}

bool ShapeMath::RayCapsule(const btVector3& o, const btVector3& d, int axis, btScalar h, btScalar r,
                           btScalar maxT, btScalar& t, btVector3& n) {
    if ((o - ClosestOnAxisSegment(o, axis, h)).length2() < r * r) return false;
    bool hit = false;
    btScalar best = maxT;
    // The side: the infinite cylinder, kept where it lies between the cap centres.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const btScalar a = d[u] * d[u] + d[v] * d[v];
    // Close to 0 when the ray runs along the axis. It can then meet just the caps, and the
    // division by a below is avoided.
    if (a > 1e-12f) {
        const btScalar b = o[u] * d[u] + o[v] * d[v];
        const btScalar c = o[u] * o[u] + o[v] * o[v] - r * r;
        const btScalar disc = b * b - a * c;
        // Only an entry counts: from outside the cylinder (inside it, past a cap, the ray can
        // only meet a cap) and ahead of the origin (a ray beside the side pointing away meets it
        // behind).
        if (c > 0 && disc >= 0) {
            const btScalar side = (-b - std::sqrt(disc)) / a;
            const btScalar along = o[axis] + d[axis] * side;
            if (side >= 0 && side <= best && std::fabs(along) <= h) {
                best = side;
                btVector3 p = o + d * side;
                // Dropping the part along the axis leaves the direction straight out from it,
                // which is the side's normal.
                p[axis] = 0;
                n = p.normalized();
                hit = true;
            }
        }
    }
    // Whole spheres are tested, though half of each lies inside the capsule. A ray from outside
    // meets the side or the other cap before such a hidden half, and passing best as the limit
    // keeps the nearer hit.
    for (btScalar end : {-h, h}) {
        btVector3 capCenter(0, 0, 0);
        capCenter[axis] = end;
        btScalar capT;
        btVector3 capN;
        if (RaySphere(o, d, capCenter, r, best, capT, capN) && capT <= best) {
            best = capT;
            n = capN;
            hit = true;
        }
    }
    if (hit) t = best;
    return hit;
}

bool ShapeMath::RayMesh(const btBvhTriangleMeshShape& mesh, const btVector3& o, const btVector3& d,
                        btScalar maxT, btScalar& t, btVector3& n) {
    const btVector3 to = o + d * maxT;
    // Triangles seen from behind are skipped, so a ray can leave a closed mesh from inside without
    // a hit.
    NearestTriangle cb(o, to, btTriangleRaycastCallback::kF_FilterBackfaces);
    // Bullet's raycast does not change the mesh; it is only not marked const.
    const_cast<btBvhTriangleMeshShape&>(mesh).performRaycast(&cb, o, to);
    if (!cb.hit) return false;
    // The fraction refers to the segment of length maxT: 0.25 of 8 is a distance of 2.
    t = cb.best * maxT;
    n = cb.normal;
    return true;
}

bool ShapeMath::SphereOverlaps(const btCollisionShape& shape, const btTransform& pose,
                               const btVector3& center, btScalar radius) {
    const btVector3 p = pose.inverse() * center;
    const btScalar r2 = radius * radius;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // Clamping gives the box's closest point, which is p itself when p is inside. For half
        // size 1 and p (3, 0, 0) it is (1, 0, 0), so a radius of 2 just touches, and touching
        // counts.
        const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                          std::clamp(p.z(), -h.z(), h.z()));
        return (p - q).length2() <= r2;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
        return p.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(shape);
        const btScalar r = c.getRadius() + radius;
        return (p - ClosestOnAxisSegment(p, c.getUpAxis(), c.getHalfHeight())).length2() <= r * r;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        TriangleOverlap cb;
        cb.center = p;
        cb.radius2 = r2;
        const btVector3 ext(radius, radius, radius);
        // The box around the sphere limits which triangles are visited; the callback then makes
        // the exact distance test.
        static_cast<const btBvhTriangleMeshShape&>(shape).processAllTriangles(&cb, p - ext, p + ext);
        return cb.overlaps;
    }
    default:
        return false;
    }
}

btVector3 ShapeMath::ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                                       const btVector3& c) {
    // Region tests over the triangle's vertices, edges and face.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab, at the share of it that p projects to: on an edge of length 4 with p 1
    // past a, d1 is 4 and d3 is -12, which gives 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Reached when p projects inside the face. Dividing by the sum turns the three values into
    // weights that add up to 1: for a (0, 0, 0), b (4, 0, 0), c (0, 4, 0) and p (1, 1, 5) they are
    // 128, 64 and 64, so b and c weigh 0.25 each and the result is (1, 1, 0).
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}
