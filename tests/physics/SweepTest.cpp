/*
 * Checks the closed-form sphere and capsule sweeps against the general convex sweep. Each test
 * draws seeded random casts, runs both on the same shapes and poses, and hands the two answers to
 * Compare, which tallies them in an Agreement. The closing check that more than a quarter of the
 * casts hit keeps a test from passing on shared misses alone.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Random.h"
#include "platform/physics/ConvexSweep.h"
#include "platform/physics/SphereSweep.h"

namespace {
btVector3 RandomVector(float lo, float hi) {
    return {Random::Range(lo, hi), Random::Range(lo, hi), Random::Range(lo, hi)};
}

// Draws from a cube and keeps what falls inside the unit ball, which spreads directions evenly
// instead of crowding them towards the cube's corners. The lower bound keeps very short vectors,
// which normalise poorly, out.
btVector3 RandomDirection() {
    for (;;) {
        const btVector3 v = RandomVector(-1, 1);
        if (v.length2() > 0.05f && v.length2() <= 1) return v.normalized();
    }
}

// The closed forms answer exactly as the general sweep does: same hits and misses, distances,
// points and normals, over many seeded casts aimed near the target (faces, edges, corners,
// grazes, starts inside).
struct Agreement {
    // A case counts once per comparison, a hit only when both sweeps report one.
    int cases = 0, hits = 0;
};

// A capsule lying along a face or an edge touches along a line: any point of it will do, so the
// closed form's point need only be on the box and at the capsule's radius from its axis.
struct Touch {
    // Ends of the capsule's axis segment before the cast, not its outermost tips.
    btVector3 p1, p2;
    btScalar radius;
    // Borrowed, so the pose must outlive this struct.
    const btTransform* boxPose;
    btVector3 half;
};

// Moves the axis segment along the cast to the hit distance and checks that the hit point is one
// radius away from its nearest point. Then it takes the point into the box's frame and keeps the
// largest overshoot over the three axes: negative inside, zero on the surface, positive outside.
// With half extents (1, 1, 1), the point (1, 0.3, -0.2) gives 0, -0.7 and -0.8, so 0: on a face.
bool IsTouchPoint(const Touch& touch, const ConvexSweep::Hit& hit, const btVector3& dir) {
    const btVector3 shift = dir * hit.distance;
    const btVector3 a = touch.p1 + shift, ab = touch.p2 - touch.p1;
    // Clamping keeps the nearest point on the segment, so the round caps are measured from its
    // ends. The division needs p1 and p2 to differ.
    const btScalar s = std::clamp((hit.point - a).dot(ab) / ab.length2(), btScalar(0), btScalar(1));
    const btScalar gap = (hit.point - (a + ab * s)).length() - touch.radius;
    const btVector3 local = touch.boxPose->inverse() * hit.point;
    btScalar outside = -BT_LARGE_FLOAT;
    for (int k = 0; k < 3; ++k)
        outside = std::max(outside, std::fabs(local[k]) - touch.half[k]);
    return std::fabs(gap) < 2e-3f && std::fabs(outside) < 2e-3f;
}

// Without a touch, points 1e-2 or more apart are a failure; with one, the closed form's point may
// differ as long as IsTouchPoint accepts it.
void Compare(const char* what, bool fastHit, const ConvexSweep::Hit& fast, bool slowHit,
             const ConvexSweep::Hit& slow, Agreement& a, const Touch* touch = nullptr,
             const btVector3& dir = {0, 0, 0}) {
    ++a.cases;
    // A graze within a micrometre may fall either way.
    if (fastHit != slowHit) {
        const ConvexSweep::Hit& one = fastHit ? fast : slow;
        EXPECT_LT(std::fabs(one.normal.length() - 1), 1e-3f) << what;
        ADD_FAILURE() << what << ": closed form " << fastHit << ", general " << slowHit << " at "
                      << one.distance;
        return;
    }
    // Both missed, so there is no distance, point or normal to compare.
    if (!fastHit) return;
    ++a.hits;
    EXPECT_NEAR(fast.distance, slow.distance, 2e-3f) << what;
    if ((fast.point - slow.point).length() >= 1e-2f) {
        EXPECT_TRUE(touch && IsTouchPoint(*touch, fast, dir))
            << what << ": point off by " << (fast.point - slow.point).length();
    }
    // A dot product of 0.999 allows the unit normals to differ by about 2.5 degrees.
    EXPECT_GT(fast.normal.dot(slow.normal), 0.999f) << what;
}

TEST(SweepTest, SphereAgainstBoxMatchesTheGeneralSweep) {
    Random::InitState(5);
    Agreement a;
    for (int i = 0; i < 3000; ++i) {
        const btVector3 half = RandomVector(0.2f, 2);
        btTransform pose(btQuaternion(RandomDirection(), Random::Range(0.0f, 6.28f)), RandomVector(-1, 1));
        const btScalar r = Random::Range(0.05f, 1.0f);
        // Half extents reach 2 while the start may be 0.5 from the centre, so some casts begin
        // inside the box.
        const btVector3 from = pose.getOrigin() + RandomDirection() * Random::Range(0.5f, 6.0f);
        // Aim at a point near the box, so that faces, edges and corners all come up.
        const btVector3 aim = pose * (half * RandomVector(-1.3f, 1.3f));
        // The aim point was scaled per axis in the box's frame: with a half extent of 2, a factor
        // of 1.3 lands at 2.6, which is 0.6 beyond the face, so some casts miss.
        const btVector3 dir = (aim - from).normalized();
        const btScalar length = Random::Range(1.0f, 10.0f);
        btBoxShape box(half);
        btCollisionObject owner;
        btSphereShape sphere(r);
        btTransform start = btTransform::getIdentity();
        start.setOrigin(from);
        ConvexSweep::Hit slow, fast;
        const bool slowHit = ConvexSweep(sphere, start, dir, length).Against(owner, box, pose, length, slow);
        // Bullet keeps a box's inner extents shrunk by the collision margin; the closed form needs
        // the outer ones, or its distances would be off by the margin.
        const bool fastHit =
            SphereSweep::SphereAgainstBox(from, r, dir, length, pose, box.getHalfExtentsWithMargin(), fast);
        Compare("sphere against box", fastHit, fast, slowHit, slow, a);
    }
    EXPECT_GT(a.hits, a.cases / 4);
}

TEST(SweepTest, CapsuleAgainstBoxMatchesTheGeneralSweep) {
    Random::InitState(7);
    Agreement a;
    for (int i = 0; i < 3000; ++i) {
        const btVector3 half = RandomVector(0.2f, 2);
        btTransform pose(btQuaternion(RandomDirection(), Random::Range(0.0f, 6.28f)), RandomVector(-1, 1));
        const btScalar r = Random::Range(0.05f, 1.0f);
        const btVector3 mid = pose.getOrigin() + RandomDirection() * Random::Range(0.5f, 6.0f);
        // Every fifth capsule lies along a box axis, so that sides come down flat on faces and edges.
        const btVector3 along = i % 5 == 0 ? pose.getBasis().getColumn(i % 3) : RandomDirection();
        // Half the segment, so p1 and p2 end up 0.4 to 3 apart. Among the aligned capsules, i = 0,
        // 5 and 10 take box axes 0, 2 and 1.
        const btVector3 axis = along * Random::Range(0.2f, 1.5f);
        const btVector3 p1 = mid - axis, p2 = mid + axis;
        const btVector3 aim = pose * (half * RandomVector(-1.3f, 1.3f));
        const btVector3 dir = (aim - mid).normalized();
        const btScalar length = Random::Range(1.0f, 10.0f);
        btBoxShape box(half);
        btCollisionObject owner;
        // Bullet's capsule height is the distance between the cap centres, without the radii.
        btCapsuleShape capsule(r, (p2 - p1).length());
        // btCapsuleShape lies along Y, so the start pose turns Y onto the segment to match p1 and
        // p2.
        btTransform start(shortestArcQuat(btVector3(0, 1, 0), (p2 - p1).normalized()), mid);
        ConvexSweep::Hit slow, fast;
        const bool slowHit = ConvexSweep(capsule, start, dir, length).Against(owner, box, pose, length, slow);
        const bool fastHit = SphereSweep::CapsuleAgainstBox(p1, p2, r, dir, length, pose,
                                                            box.getHalfExtentsWithMargin(), fast);
        const Touch touch{p1, p2, r, &pose, box.getHalfExtentsWithMargin()};
        Compare("capsule against box", fastHit, fast, slowHit, slow, a, &touch, dir);
    }
    EXPECT_GT(a.hits, a.cases / 4);
}

TEST(SweepTest, SpheresAndCapsulesAgainstSpheresMatchTheGeneralSweep) {
    Random::InitState(9);
    Agreement a;
    for (int i = 0; i < 3000; ++i) {
        const btVector3 centre = RandomVector(-1, 1);
        const btScalar target = Random::Range(0.1f, 2.0f);
        const btScalar r = Random::Range(0.05f, 1.0f);
        // Odd rounds cast a capsule, even ones a sphere.
        const bool capsule = i % 2 == 1;
        const btVector3 mid = centre + RandomDirection() * Random::Range(0.5f, 6.0f);
        // A sphere gets a zero axis, so p1 and p2 both equal mid.
        const btVector3 axis = RandomDirection() * (capsule ? Random::Range(0.2f, 1.5f) : 0.0f);
        const btVector3 p1 = mid - axis, p2 = mid + axis;
        const btVector3 dir = (centre + RandomVector(-1.5f, 1.5f) - mid).normalized();
        const btScalar length = Random::Range(1.0f, 10.0f);
        btSphereShape targetShape(target);
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(centre);
        btCollisionObject owner;
        btSphereShape sphere(r);
        btCapsuleShape capsuleShape(r, (p2 - p1).length());
        btTransform start = btTransform::getIdentity();
        start.setOrigin(mid);
        // Skipped for spheres, whose zero axis cannot be normalised.
        if (capsule) start.setRotation(shortestArcQuat(btVector3(0, 1, 0), (p2 - p1).normalized()));
        // Casting one branch to the base is enough: the other converts to it too, and the
        // reference binds to the shape itself.
        const btConvexShape& cast = capsule ? static_cast<const btConvexShape&>(capsuleShape) : sphere;
        ConvexSweep::Hit slow, fast;
        const bool slowHit =
            ConvexSweep(cast, start, dir, length).Against(owner, targetShape, pose, length, slow);
        const bool fastHit =
            capsule ? SphereSweep::CapsuleAgainstSphere(p1, p2, r, dir, length, centre, target, fast)
                    : SphereSweep::SphereAgainstSphere(mid, r, dir, length, centre, target, fast);
        // A round target is met at a single point, so no Touch is passed and the points themselves
        // must agree.
        Compare(capsule ? "capsule against sphere" : "sphere against sphere", fastHit, fast, slowHit, slow,
                a);
    }
    EXPECT_GT(a.hits, a.cases / 4);
}
} // namespace
