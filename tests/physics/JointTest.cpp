#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/Object.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsDebugDraw.h"

namespace {
// A rod 2 long hanging from (0, 10, 0): its centre at (0, 9, 0).
class JointTest : public PhysicsFixture {
protected:
    GameObject* Rod(const char* name, const Vector3& centre) {
        GameObject* rod = Box(name, centre, {0.2f, 2, 0.2f});
        Body(rod);
        return rod;
    }
    // Where the rod's top end is now.
    static Vector3 Top(GameObject* rod) { return rod->transform()->TransformPoint({0, 1, 0}); }
};
} // namespace

TEST_F(JointTest, HingeKeepsItsAnchorAndLimits) {
    GameObject* rod = Rod("Rod", {0, 9, 0});
    auto* hinge = rod->AddComponent<HingeJoint>();
    hinge->anchor = {0, 1, 0};
    hinge->axis = {0, 0, 1};
    hinge->useLimits = true;
    hinge->limits = {-30, 30};
    hinge->Rebuild();
    rod->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    float widest = 0;
    for (int i = 0; i < 150; ++i) {
        RunFrames(1);
        // Bullet's joints are a little soft where the limit stops the swing.
        EXPECT_NEAR((Top(rod) - Vector3(0, 10, 0)).magnitude(), 0, 0.05f);
        EXPECT_NEAR(rod->transform()->position().z, 0, 1e-3f) << "turns only about z";
        widest = std::max(widest, std::fabs(hinge->angle()));
    }
    EXPECT_GT(widest, 25.0f);
    EXPECT_LT(widest, 33.0f);
}

TEST_F(JointTest, CharacterJointHoldsALimbToItsParent) {
    GameObject* upper = Rod("Upper", {0, 9, 0});
    upper->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* lower = Rod("Lower", {0, 7, 0});
    auto* joint = lower->AddComponent<CharacterJoint>();
    joint->connectedBody = upper->GetComponent<Rigidbody>();
    joint->anchor = {0, 1, 0};
    joint->axis = {0, 1, 0};
    joint->swingAxis = {1, 0, 0};
    joint->swing1Limit.limit = 20;
    joint->swing2Limit.limit = 20;
    joint->Rebuild();
    lower->GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
    float widest = 0;
    for (int i = 0; i < 150; ++i) {
        RunFrames(1);
        EXPECT_NEAR((Top(lower) - Vector3(0, 8, 0)).magnitude(), 0, 0.03f);
        widest = std::max(widest, Vector3::Angle(lower->transform()->up(), Vector3::up()));
    }
    EXPECT_GT(widest, 15.0f);
    EXPECT_LT(widest, 24.0f);
    // Without the joint the limb falls away.
    Object::Destroy(joint);
    RunSeconds(1);
    EXPECT_LT(lower->transform()->position().y, 4);
}

TEST_F(JointTest, JointWaitsForItsBodies) {
    // Built before the body exists: it links once both are in the world.
    GameObject* rod = Box("Rod", {0, 9, 0}, {0.2f, 2, 0.2f});
    auto* hinge = rod->AddComponent<HingeJoint>();
    hinge->anchor = {0, 1, 0};
    hinge->axis = {0, 0, 1};
    EXPECT_EQ(hinge->bulletConstraint(), nullptr);
    Body(rod);
    EXPECT_NE(hinge->bulletConstraint(), nullptr);
    RunSeconds(1);
    EXPECT_NEAR((Top(rod) - Vector3(0, 10, 0)).magnitude(), 0, 0.02f);
    // Its body removed, the joint lets go.
    Object::Destroy(rod->GetComponent<Rigidbody>());
    RunFrames(1);
    EXPECT_EQ(hinge->bulletConstraint(), nullptr);
}

TEST_F(JointTest, DebugLinesShowCollidersAndCasts) {
    int lines = 0;
    Vector3 lastColor;
    PhysicsDebugDraw::SetSink([&](const Vector3&, const Vector3&, const Vector3& color) {
        ++lines;
        lastColor = color;
    });
    Box("Box", {0, 0, 5}, {1, 1, 1});
    PhysicsDebugDraw::DrawColliders();
    EXPECT_GE(lines, 12) << "a box's edges";
    lines = 0;
    Physics::Raycast({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(lines, 0) << "casts are drawn only when asked";
    PhysicsDebugDraw::SetDrawCasts(true);
    Physics::Raycast({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(lastColor, Vector3(0, 1, 0));
    Physics::Raycast({0, 0, 0}, {0, 0, -1}, 10);
    EXPECT_EQ(lastColor, Vector3(1, 0, 0));
}
