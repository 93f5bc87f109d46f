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
// Squared distance between the segments p1..q1 and p2..q2.
btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                 const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= 1e-12f) {
        t = e > 1e-12f ? std::clamp(f / e, btScalar(0), btScalar(1)) : 0;
    } else {
        const btScalar c = d1.dot(r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return (p1 + d1 * s - p2 - d2 * t).length2();
}

// Whether the segment a..b passes through the box of half extents h.
bool SegmentCrossesBox(const btVector3& a, const btVector3& b, const btVector3& h) {
    btScalar lo = 0, hi = 1;
    const btVector3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(a[i]) > h[i]) return false;
            continue;
        }
        btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    return true;
}

// The box's corners and edges (corner indices), in its own frame.
btVector3 Corner(const btVector3& h, int i) {
    return {i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z()};
}
constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Distance from the segment a..b to the box of half extents h: zero through it, else the nearest of
// an end against the box and the segment against an edge.
btScalar SegmentBoxDistance(const btVector3& a, const btVector3& b, const btVector3& h) {
    if (SegmentCrossesBox(a, b, h)) return 0;
    btScalar d2 = std::min((a - ClampToBox(a, h)).length2(), (b - ClampToBox(b, h)).length2());
    for (const auto& e : kEdges)
        d2 = std::min(d2, SegmentSegmentDistance2(a, b, Corner(h, e[0]), Corner(h, e[1])));
    return std::sqrt(d2);
}

// The first contact of a moving capsule with a box, in the box's frame.
struct Contact {
    btScalar t = BT_LARGE_FLOAT;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    bool found = false;
    void Take(btScalar s, const btVector3& p, const btVector3& n) {
        if (s < 0 || s >= t) return;
        t = s;
        point = p;
        normal = n;
        found = true;
    }
};

// The capsule's cap spheres against the box.
void CapsEndsAgainstBox(const btVector3& a, const btVector3& b, const btVector3& u, const btVector3& h,
                        btScalar r, Contact& c) {
    btScalar t;
    for (const btVector3* end : {&a, &b})
        if (RayRoundedBox(*end, u, h, r, t)) {
            const btVector3 at = *end + u * t, onBox = ClampToBox(at, h);
            const btVector3 n = at - onBox;
            c.Take(t, onBox, n.length2() > 0 ? n.normalized() : -u);
        }
}

// The capsule's side against the box's edges: contact where the two lines come within r, with
// both closest points inside their segments; parallel pairs meet first at an end or a corner.
void SideAgainstEdges(const btVector3& a, const btVector3& b, const btVector3& u, const btVector3& h,
                      btScalar r, Contact& c) {
    const btVector3 s = b - a;
    for (const auto& edge : kEdges) {
        const btVector3 e0 = Corner(h, edge[0]), e = Corner(h, edge[1]) - e0;
        btVector3 n = e.cross(s);
        const btScalar n2 = n.length2();
        if (n2 <= 1e-10f * e.length2() * s.length2()) continue;
        n /= std::sqrt(n2);
        const btScalar d0 = (e0 - a).dot(n), un = u.dot(n);
        if (std::fabs(d0) <= r || un * d0 <= 0) continue;
        const btScalar side = d0 > 0 ? -1 : 1;
        const btScalar t = (d0 + side * r) / un;
        // t u - side r n - (e0 - a) = alpha e - beta s
        const btVector3 p = u * t - n * (side * r) - (e0 - a);
        const btScalar ee = e.length2(), ss = s.length2(), es = e.dot(s);
        const btScalar pe = p.dot(e), ps = p.dot(s), det = es * es - ee * ss;
        const btScalar alpha = (es * ps - ss * pe) / det, beta = (ee * ps - es * pe) / det;
        if (alpha < 0 || alpha > 1 || beta < 0 || beta > 1) continue;
        c.Take(t, e0 + e * alpha, n * side);
    }
}

// The box's corners against the capsule's side: each corner runs back along the cast.
void CornersAgainstSide(const btVector3& a, const btVector3& b, const btVector3& u, const btVector3& h,
                        btScalar r, Contact& c) {
    btScalar t;
    for (int i = 0; i < 8; ++i) {
        const btVector3 v = Corner(h, i);
        if (!RayCylinder(v, -u, a, b, r, t)) continue;
        const btVector3 n = ClosestOnSegment(v, a + u * t, b + u * t) - v;
        c.Take(t, v, n.length2() > 0 ? n.normalized() : -u);
    }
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

bool SphereSweep::CapsuleAgainstBox(const btVector3& p1, const btVector3& p2, btScalar radius,
                                    const btVector3& dir, btScalar maxDistance, const btTransform& pose,
                                    const btVector3& half, Hit& hit) {
    const btTransform inverse = pose.inverse();
    const btVector3 a = inverse * p1, b = inverse * p2;
    const btVector3 u = pose.getBasis().transpose() * dir;
    if (SegmentBoxDistance(a, b, half) - radius <= kTouch) return false;
    Contact c;
    CapsEndsAgainstBox(a, b, u, half, radius, c);
    SideAgainstEdges(a, b, u, half, radius, c);
    CornersAgainstSide(a, b, u, half, radius, c);
    if (!c.found || c.t > maxDistance) return false;
    hit.distance = c.t;
    hit.point = pose * c.point;
    hit.normal = pose.getBasis() * c.normal;
    return true;
}
