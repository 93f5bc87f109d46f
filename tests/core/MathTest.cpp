/*
 * Pins down the conventions of the math layer with small inputs and results worked out by hand:
 * which way positive angles turn, the order in which Euler angles combine, what the scalar helpers
 * do with input outside their range, and which ends a random range includes. Rotated vectors are
 * compared within a tolerance, because the trigonometry behind them seldom lands on exact floats.
 * One test uses real game objects, to check that transforms follow the same rotation rules as bare
 * quaternions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"

namespace {
// Checks each component on its own, so a failure names the axis that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(MathTest, PositiveYawCarriesForwardTowardRight) {
    Quaternion q = Quaternion::Euler(0, 90, 0);
    ExpectNear(q * Vector3::forward(), Vector3::right());
    ExpectNear(q * Vector3::right(), Vector3::back());
    // Positive pitch tips the nose down; positive roll lifts the right side.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(MathTest, EulerComposesYawPitchRollWithRollFirstAndReadsBackIn0To360) {
    const Vector3 cases[] = {{10, 20, 30}, {-30, 200, 45}, {80, 359, 1}, {0, -90, 0}, {45, 45, 45}};
    for (const Vector3& e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // A quaternion product acts on a vector from right to left, so roll about forward comes
        // first, then pitch, then yaw. Swapping the factors gives another rotation as soon as two
        // angles are non-zero.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                              Quaternion::AngleAxis(e.x, Vector3::right()) *
                              Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(q == composed);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles need not match the input, as -90 reads back as 270, so the rotations they
        // build are compared instead.
        EXPECT_TRUE(Quaternion::Euler(back) == q) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(MathTest, TransformAxesAndPointsFollowTheRotation) {
    GameObject* go = GameObject::Create("t");
    Transform* t = go->transform();
    t->SetPosition({1, 0, 0});
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(t->forward(), Vector3::right());
    ExpectNear(t->right(), Vector3::back());
    // The yaw of 90 turns local (0, 0, 2) into (2, 0, 0), and the position adds 1 on x, which
    // gives 3.
    ExpectNear(t->TransformPoint({0, 0, 2}), {3, 0, 0});
    ExpectNear(t->InverseTransformPoint({3, 0, 0}), {0, 0, 2});
    GameObject* child = GameObject::Create("c", go);
    child->transform()->SetLocalPosition({0, 0, 1});
    ExpectNear(child->transform()->position(), {2, 0, 0});
    // Detaching keeps the world position: the local position has to change from (0, 0, 1) to (2,
    // 0, 0).
    child->transform()->SetParent(nullptr);
    ExpectNear(child->transform()->position(), {2, 0, 0});
}

TEST(MathTest, LookRotationFacesTheDirectionWithUpKept) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
    for (const Vector3& d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized());
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-4f) << "no roll";
    }
    // Looking straight up leaves no unique right axis, so only the forward direction is checked
    // here.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i) {
        // The velocity v is carried from call to call by reference; it must be reset together with
        // x before a new run.
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 0.02f);
        EXPECT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    // After one smooth time the critically damped spring has covered about 1 - 3e^-2 of the way.
    v = 0, x = 0;
    // 15 steps of 0.02 s make 0.3 s, exactly one smooth time; the expected value is about 0.594.
    for (int i = 0; i < 15; ++i)
        x = Mathf::SmoothDamp(x, 1.0f, v, 0.3f, 0.02f);
    EXPECT_NEAR(x, 1.0f - 3.0f * std::exp(-2.0f), 0.02f);
}

TEST(MathTest, ScalarHelpersKeepTheirGameMeaning) {
    // Lerp clamps its factor to 0..1, so 2 gives the end value, and -1 below gives the start
    // value.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -1).x, 0);
    // The short way from 350 to 10 is +20 degrees; half of it gives 360, which is not wrapped to
    // 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    // The value climbs to 2 and comes back, so 3 lands on 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {-1, 0, 0}), 180);
    EXPECT_EQ(Vector3::Normalize(Vector3::zero()), Vector3::zero());
}

TEST(MathTest, RandomRangeBoundsAndSeeding) {
    Random::InitState(7);
    bool sawLow = false, sawHigh = false;
    // With three possible integers, 2000 draws make missing either end practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(0, 3);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3) << "the integer form excludes its upper end";
        sawLow |= n == 0;
        sawHigh |= n == 2;
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range returns its lower end, although the upper end is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(99);
    int a = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}
