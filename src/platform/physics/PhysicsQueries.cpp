/*
 * Answers each query in two stages: the world's static and moving trees offer candidates, and a
 * visitor lambda filters them by layer and trigger before an exact shape test. Raycast and
 * CapsuleCast shrink a best distance as they find hits, so later candidates must lie nearer;
 * RaycastAll keeps the full length and sorts at the end. The casts first pass through CastLength,
 * which gives a unit direction, so distances come out in world units. Nothing is kept between
 * calls, and hit is written only on success.
 */
#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConvexSweep.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeMath.h"
#include "platform/physics/SphereSweep.h"

namespace {
// An endless cast stops here; far beyond any scene.
constexpr float kFar = 1e6f;

struct Filter {
    int mask;
    bool triggers;
    bool Accepts(const QueryTree::Item& it) const {
        return LayerMask::Contains(mask, it.layer) && (triggers || !it.trigger);
    }
};

Filter MakeFilter(int mask, QueryTriggerInteraction q) {
    // UseGlobal reads the setting at the time of the query. Of the other values only Collide lets
    // triggers in.
    const bool triggers = q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers()
                                                                  : q == QueryTriggerInteraction::Collide;
    return {mask, triggers};
}

// False for a cast that covers nothing: no direction, or a negative or NaN length.
bool CastLength(const Vector3& direction, float maxDistance, btVector3& dir, float& length) {
    // Written as a negated >= because a NaN compares false and is then refused too. A length of 0
    // passes.
    if (!(maxDistance >= 0)) return false;
    const float m = direction.magnitude();
    // A tiny direction would blow up in the division and an infinite one would give NaN. For (0,
    // 0, 5) m is 5 and dir becomes (0, 0, 1).
    if (!(m > 1e-12f) || !std::isfinite(m)) return false;
    dir = BulletConvert::ToBt(direction / m);
    length = std::min(maxDistance, kFar);
    return true;
}

// Walks both query trees along the ray; see QueryTree::Ray.
template <class Visit>
void WalkRay(PhysicsWorld& world, const btVector3& from, const btVector3& dir, const btVector3& growMin,
             const btVector3& growMax, const btScalar& limit, Visit& visit) {
    // limit refers to the caller's variable: if a static collider is hit at 3, the moving tree is
    // walked with 3 instead of the full length.
    world.staticTree().Ray(from, dir, growMin, growMax, limit, visit);
    world.movingTree().Ray(from, dir, growMin, growMax, limit, visit);
}

RaycastHit MakeHit(Collider& c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.point = BulletConvert::FromBt(point);
    h.normal = BulletConvert::FromBt(normal);
    h.distance = distance;
    h.collider = &c;
    h.rigidbody = c.attachedBodyInWorld();
    h.transform = h.rigidbody ? h.rigidbody->transform() : c.transform();
    return h;
}

// The closed-form sweeps for a sphere or a capsule against a sphere or a box;
// -1 when the pair has none and the general sweep must answer.
int ClosedFormSweep(bool sphere, const btVector3& p1, const btVector3& p2, btScalar radius,
                    const btVector3& dir, btScalar maxDistance, const QueryTree::Item& it,
                    ConvexSweep::Hit& h) {
    const int type = it.shape->getShapeType();
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape*>(it.shape)->getRadius();
        const btVector3 c = it.Pose().getOrigin();
        return sphere ? SphereSweep::SphereAgainstSphere(p1, radius, dir, maxDistance, c, r, h)
                      : SphereSweep::CapsuleAgainstSphere(p1, p2, radius, dir, maxDistance, c, r, h);
    }
    if (type == BOX_SHAPE_PROXYTYPE) {
        const btVector3& half = static_cast<const btBoxShape*>(it.shape)->getHalfExtentsWithMargin();
        return sphere ? SphereSweep::SphereAgainstBox(p1, radius, dir, maxDistance, it.Pose(), half, h)
                      : SphereSweep::CapsuleAgainstBox(p1, p2, radius, dir, maxDistance, it.Pose(), half, h);
    }
    return -1;
}

void DrawCast(const Vector3& origin, const Vector3& dir, float length, bool hit, float distance) {
    if (!PhysicsDebugDraw::drawCasts()) return;
    const Vector3 d = Vector3::Normalize(dir);
    // A miss over the full 1e6 is drawn as a red line of 1000 units.
    const float shown = std::min(hit ? distance : length, 1000.0f);
    PhysicsDebugDraw::Line(origin, origin + d * shown, hit ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
}
} // namespace

bool PhysicsQueries::Raycast(PhysicsWorld& world, const Vector3& origin, const Vector3& direction,
                             RaycastHit& hit, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    btVector3 dir;
    float length;
    if (!CastLength(direction, maxDistance, dir, length)) return false;
    const Filter filter = MakeFilter(layerMask, triggers);
    const btVector3 from = BulletConvert::ToBt(origin);
    float best = length;
    Collider* bestCollider = nullptr;
    btVector3 bestNormal;
    auto visit = [&](const QueryTree::Item& it) {
        if (!filter.Accepts(it)) return;
        btScalar t;
        btVector3 n;
        // The second condition admits a first hit at exactly the full length: with maxDistance 5
        // and t 5, t < best fails but no collider is held yet. Among equal distances the first one
        // visited stays.
        if (ShapeMath::Ray(*it.shape, it.Pose(), from, dir, best, t, n) && (t < best || !bestCollider)) {
            best = t;
            bestCollider = it.collider;
            bestNormal = n;
        }
    };
    const btVector3 zero(0, 0, 0);
    WalkRay(world, from, dir, zero, zero, best, visit);
    DrawCast(origin, direction, length, bestCollider != nullptr, best);
    if (!bestCollider) return false;
    hit = MakeHit(*bestCollider, from + dir * best, bestNormal, best);
    return true;
}

void PhysicsQueries::RaycastAll(PhysicsWorld& world, const Vector3& origin, const Vector3& direction,
                                std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    // Cleared before the length check, so a refused cast leaves an empty list instead of old hits.
    out.clear();
    btVector3 dir;
    float length;
    if (!CastLength(direction, maxDistance, dir, length)) return;
    const Filter filter = MakeFilter(layerMask, triggers);
    const btVector3 from = BulletConvert::ToBt(origin);
    auto visit = [&](const QueryTree::Item& it) {
        if (!filter.Accepts(it)) return;
        btScalar t;
        btVector3 n;
        if (ShapeMath::Ray(*it.shape, it.Pose(), from, dir, length, t, n))
            out.push_back(MakeHit(*it.collider, from + dir * t, n, t));
    };
    const btVector3 zero(0, 0, 0);
    WalkRay(world, from, dir, zero, zero, length, visit);
    // Hits arrive in tree order, static tree first. std::sort is not stable, so the order of equal
    // distances is unspecified.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsQueries::CapsuleCast(PhysicsWorld& world, const Vector3& point1, const Vector3& point2,
                                 float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                                 int layerMask, QueryTriggerInteraction triggers) {
    btVector3 dir;
    float length;
    if (!CastLength(direction, maxDistance, dir, length) || !(radius > 0)) return false;
    const Filter filter = MakeFilter(layerMask, triggers);
    // The cast shape: a sphere, or a capsule from point1 to point2 (Bullet's capsule runs along y).
    const btVector3 p1 = BulletConvert::ToBt(point1), p2 = BulletConvert::ToBt(point2);
    const btVector3 axis = p2 - p1;
    const btScalar span = axis.length();
    btSphereShape sphere(radius);
    // Bullet's height is the distance between the cap centres, so points 2 apart with radius 0.5
    // give a capsule 3 long overall.
    btCapsuleShape capsule(radius, span);
    const btConvexShape& cast = span > 1e-6f ? static_cast<const btConvexShape&>(capsule) : sphere;
    btTransform start = btTransform::getIdentity();
    start.setOrigin((p1 + p2) * 0.5f);
    if (span > 1e-6f) start.setRotation(shortestArcQuat(btVector3(0, 1, 0), axis / span));
    const ConvexSweep sweep(cast, start, dir, length);

    float best = length;
    Collider* bestCollider = nullptr;
    ConvexSweep::Hit bestHit;
    auto visit = [&](const QueryTree::Item& it) {
        if (!filter.Accepts(it)) return;
        ConvexSweep::Hit h;
        // Three answers: 1 is a hit, 0 a miss that needs no further test, and -1 sends the pair to
        // the general sweep. A cast taken as a sphere starts at the midpoint, the same centre the
        // general sweep uses.
        int found = ClosedFormSweep(span <= 1e-6f, span <= 1e-6f ? start.getOrigin() : p1, p2, radius, dir,
                                    best, it, h);
        if (found < 0) {
            const Collider& c = *it.collider;
            // A collider merged into its body's shape has no Bullet object of its own, so the
            // body's object is passed as the owner.
            const btCollisionObject* owner =
                c.bulletObject() ? c.bulletObject() : c.attachedBodyInWorld()->bulletBody();
            found = sweep.Against(*owner, *it.shape, it.Pose(), best, h) ? 1 : 0;
        }
        if (found == 1 && (h.distance < best || !bestCollider)) {
            best = h.distance;
            bestCollider = it.collider;
            bestHit = h;
        }
    };
    // The box is taken about the origin because WalkRay needs it as growth around the centre's
    // path: a sphere of radius 0.5 gives -0.5 to 0.5 on each axis. Leaving the position in would
    // count it twice.
    btTransform rotationOnly = start;
    rotationOnly.setOrigin(btVector3(0, 0, 0));
    btVector3 aabbMin, aabbMax;
    cast.getAabb(rotationOnly, aabbMin, aabbMax);
    WalkRay(world, start.getOrigin(), dir, aabbMin, aabbMax, best, visit);
    DrawCast(BulletConvert::FromBt(start.getOrigin()), direction, length, bestCollider != nullptr, best);
    if (!bestCollider) return false;
    hit = MakeHit(*bestCollider, bestHit.point, bestHit.normal, best);
    return true;
}

bool PhysicsQueries::OverlapSphere(PhysicsWorld& world, const Vector3& center, float radius,
                                   std::vector<Collider*>* out, int layerMask,
                                   QueryTriggerInteraction triggers) {
    if (!(radius >= 0)) return false;
    const Filter filter = MakeFilter(layerMask, triggers);
    const btVector3 c = BulletConvert::ToBt(center);
    bool any = false;
    auto visit = [&](const QueryTree::Item& it) {
        if (!filter.Accepts(it) || !ShapeMath::SphereOverlaps(*it.shape, it.Pose(), c, radius)) return;
        any = true;
        // Appended without clearing, so results add to what the caller already holds; a null out
        // asks only for the yes or no.
        if (out) out->push_back(it.collider);
    };
    // The cube only gathers candidates. With radius 1 a point at (0.9, 0.9, 0.9) is inside it but
    // about 1.56 from the centre, so SphereOverlaps has to decide.
    const btVector3 ext(radius, radius, radius);
    world.staticTree().Box(c - ext, c + ext, visit);
    world.movingTree().Box(c - ext, c + ext, visit);
    return any;
}
