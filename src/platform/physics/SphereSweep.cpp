#include "platform/physics/SphereSweep.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr btScalar kTouch = 1e-5f;

// First t >= 0 where |o + t u - c| = r, for a ray starting outside the sphere.
bool RaySphere(const btVector3& o, const btVector3& u, const btVector3& c, btScalar r, btScalar& t) {
    const btVector3 m = o - c;
    const btScalar b = m.dot(u), cc = m.length2() - r * r;
    const btScalar a = u.length2();
    const btScalar disc = b * b - a * cc;
    if (disc < 0 || a <= 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0;
}

// First t >= 0 where the ray meets the side of the cylinder of radius r round the segment a..b.
bool RayCylinder(const btVector3& o, const btVector3& u, const btVector3& a, const btVector3& b, btScalar r,
                 btScalar& t) {
    const btVector3 axis = b - a;
    const btScalar len2 = axis.length2();
    if (len2 <= 0) return false;
    const btVector3 k = axis / std::sqrt(len2);
    const btVector3 m = o - a;
    const btVector3 mp = m - k * m.dot(k), up = u - k * u.dot(k);
    const btScalar qa = up.length2();
    if (qa <= 1e-12f) return false;
    const btScalar qb = mp.dot(up), qc = mp.length2() - r * r;
    const btScalar disc = qb * qb - qa * qc;
    if (disc < 0) return false;
    t = (-qb - std::sqrt(disc)) / qa;
    if (t < 0) return false;
    const btScalar along = (m + u * t).dot(k);
    return along >= 0 && along * along <= len2;
}

// The ray against a capsule (segment a..b, radius r): the nearest of its side and its two caps.
bool RayCapsule(const btVector3& o, const btVector3& u, const btVector3& a, const btVector3& b, btScalar r,
                btScalar& t) {
    bool any = false;
    btScalar s;
    t = BT_LARGE_FLOAT;
    if (RayCylinder(o, u, a, b, r, s)) {
        t = s;
        any = true;
    }
    for (const btVector3* cap : {&a, &b})
        if (RaySphere(o, u, *cap, r, s) && s < t) {
            t = s;
            any = true;
        }
    return any;
}

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    const btScalar s = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : 0;
    return a + ab * s;
}

btVector3 ClampToBox(const btVector3& p, const btVector3& h) {
    return {std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
            std::clamp(p.z(), -h.z(), h.z())};
}

// The ray against the box rounded by r: the nearest of its six faces pushed out by r, its twelve
// edge cylinders and its eight corner spheres.
bool RayRoundedBox(const btVector3& o, const btVector3& u, const btVector3& h, btScalar r, btScalar& t) {
    bool any = false;
    t = BT_LARGE_FLOAT;
    auto take = [&](btScalar s) {
        if (s >= 0 && s < t) {
            t = s;
            any = true;
        }
    };
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(u[i]) < 1e-12f) continue;
        for (const btScalar side : {btScalar(-1), btScalar(1)}) {
            const btScalar s = (side * (h[i] + r) - o[i]) / u[i];
            if (s < 0) continue;
            const btVector3 p = o + u * s;
            const int j = (i + 1) % 3, k = (i + 2) % 3;
            if (std::fabs(p[j]) <= h[j] && std::fabs(p[k]) <= h[k]) take(s);
        }
    }
    btScalar s;
    for (int axis = 0; axis < 3; ++axis) {
        const int j = (axis + 1) % 3, k = (axis + 2) % 3;
        for (const btScalar sj : {btScalar(-1), btScalar(1)})
            for (const btScalar sk : {btScalar(-1), btScalar(1)}) {
                btVector3 a, b;
                a[axis] = -h[axis];
                b[axis] = h[axis];
                a[j] = b[j] = sj * h[j];
                a[k] = b[k] = sk * h[k];
                if (RayCylinder(o, u, a, b, r, s)) take(s);
                if (RaySphere(o, u, a, r, s)) take(s);
                if (RaySphere(o, u, b, r, s)) take(s);
            }
    }
    return any;
}
} // namespace

bool SphereSweep::SphereAgainstSphere(const btVector3& from, btScalar radius, const btVector3& dir,
                                      btScalar maxDistance, const btVector3& centre, btScalar targetRadius,
                                      Hit& hit) {
    const btScalar reach = radius + targetRadius;
    if ((from - centre).length() - reach <= kTouch) return false;
    btScalar t;
    if (!RaySphere(from, dir, centre, reach, t) || t > maxDistance) return false;
    const btVector3 normal = (from + dir * t - centre).normalized();
    hit.distance = t;
    hit.normal = normal;
    hit.point = centre + normal * targetRadius;
    return true;
}

bool SphereSweep::SphereAgainstBox(const btVector3& from, btScalar radius, const btVector3& dir,
                                   btScalar maxDistance, const btTransform& pose, const btVector3& half,
                                   Hit& hit) {
    const btTransform inverse = pose.inverse();
    const btVector3 o = inverse * from;
    const btVector3 u = pose.getBasis().transpose() * dir;
    if ((o - ClampToBox(o, half)).length() - radius <= kTouch) return false;
    btScalar t;
    if (!RayRoundedBox(o, u, half, radius, t) || t > maxDistance) return false;
    const btVector3 at = o + u * t;
    const btVector3 onBox = ClampToBox(at, half);
    btVector3 normal = at - onBox;
    normal = normal.length2() > 0 ? normal.normalized() : -u;
    hit.distance = t;
    hit.point = pose * onBox;
    hit.normal = pose.getBasis() * normal;
    return true;
}

bool SphereSweep::CapsuleAgainstSphere(const btVector3& p1, const btVector3& p2, btScalar radius,
                                       const btVector3& dir, btScalar maxDistance, const btVector3& centre,
                                       btScalar targetRadius, Hit& hit) {
    const btScalar reach = radius + targetRadius;
    if ((centre - ClosestOnSegment(centre, p1, p2)).length() - reach <= kTouch) return false;
    // The target seen from the capsule runs the other way: a ray from its centre against the
    // capsule grown by its radius.
    btScalar t;
    if (!RayCapsule(centre, -dir, p1, p2, reach, t) || t > maxDistance) return false;
    const btVector3 shift = dir * t;
    const btVector3 nearest = ClosestOnSegment(centre, p1 + shift, p2 + shift);
    const btVector3 normal = (nearest - centre).normalized();
    hit.distance = t;
    hit.normal = normal;
    hit.point = centre + normal * targetRadius;
    return true;
}
