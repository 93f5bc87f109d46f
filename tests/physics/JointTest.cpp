#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Object.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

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

TEST_F(JointTest, ConnectedBodySetOnALiveJointLinksAtTheNextStep) {
    // Added outside a construction scope, the joint goes live at once: to the world, as nothing
    // is connected yet.
    GameObject* upper = Rod("Upper", {0, 9, 0});
    GameObject* lower = Rod("Lower", {0, 7, 0});
    auto* joint = lower->AddComponent<CharacterJoint>();
    joint->connectedBody = upper->GetComponent<Rigidbody>();
    joint->anchor = {0, 1, 0};
    joint->axis = {0, 1, 0};
    RunSeconds(0.5);
    EXPECT_LT(upper->transform()->position().y, 8) << "the pair falls";
    EXPECT_NEAR((Top(lower) - upper->transform()->TransformPoint({0, -1, 0})).magnitude(), 0, 0.02f);
    // Let go of the parent: the limb hangs from the world where it is.
    joint->connectedBody = Ref<Rigidbody>();
    // Pushed aside, as the falling parent lands on the pinned limb's end.
    upper->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    RunFrames(1);
    const Vector3 pin = Top(lower);
    RunSeconds(1);
    EXPECT_NEAR((Top(lower) - pin).magnitude(), 0, 0.02f);
    EXPECT_LT(upper->transform()->position().y, pin.y - 2) << "the parent falls away";
}

namespace {
// A two-link arm hanging from the world at (0, 10, 0). Each link's transform sits at its top end
// with its box reaching 2 down, so where its centre of mass lies depends on its colliders.
struct Arm {
    GameObject* upper;
    GameObject* lower;
    HingeJoint* shoulder;
};

GameObject* Link(const char* name, float top) {
    GameObject* link = GameObject::Create(name);
    link->transform()->SetPosition({0, top, 0});
    auto* box = link->AddComponent<BoxCollider>();
    box->SetSize({0.2f, 2, 0.2f});
    box->SetCenter({0, -1, 0});
    link->AddComponent<Rigidbody>();
    return link;
}

Arm HangingArm() {
    Arm arm{Link("Upper", 10), Link("Lower", 8), nullptr};
    arm.shoulder = arm.upper->AddComponent<HingeJoint>();
    arm.shoulder->axis = {0, 0, 1};
    arm.shoulder->Rebuild();
    auto* elbow = arm.lower->AddComponent<CharacterJoint>();
    elbow->connectedBody = arm.upper->GetComponent<Rigidbody>();
    elbow->axis = {0, -1, 0};
    elbow->swingAxis = {1, 0, 0};
    elbow->Rebuild();
    return arm;
}

SphereCollider* AddWeight(GameObject* link) {
    auto* weight = link->AddComponent<SphereCollider>();
    weight->SetRadius(0.3f);
    weight->SetCenter({0, -2, 0});
    return weight;
}
} // namespace

TEST_F(JointTest, JointsStayOnTheirBonesWhenCollidersMoveTheCentreOfMass) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> before, change;
    };
    const Case cases[] = {
        {"trigger made solid", [](GameObject* g) { g->GetComponent<BoxCollider>()->SetIsTrigger(true); },
         [](GameObject* g) { g->GetComponent<BoxCollider>()->SetIsTrigger(false); }},
        {"collider added", [](GameObject*) {}, [](GameObject* g) { AddWeight(g); }},
        {"collider removed", [](GameObject* g) { AddWeight(g); },
         [](GameObject* g) { Object::Destroy(g->GetComponent<SphereCollider>()); }},
        {"collider moved", [](GameObject*) {},
         [](GameObject* g) {
             g->GetComponent<BoxCollider>()->SetCenter({0, -0.4f, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Arm arm = HangingArm();
        c.before(arm.upper);
        c.before(arm.lower);
        // Swung as one piece about the shoulder.
        for (GameObject* link : {arm.upper, arm.lower}) {
            auto* body = link->GetComponent<Rigidbody>();
            const Vector3 spin(0, 0, 2);
            body->SetAngularVelocity(spin);
            body->SetVelocity(Vector3::Cross(spin, body->worldCenterOfMass() - Vector3(0, 10, 0)));
        }
        RunFrames(10);
        // Changed mid-swing: the joints keep their place and the hinge its angle.
        const float swung = arm.shoulder->angle();
        ASSERT_GT(std::fabs(swung), 5.0f);
        c.change(arm.upper);
        c.change(arm.lower);
        EXPECT_NEAR(arm.shoulder->angle(), swung, 0.5f);
        float worst = 0;
        for (int i = 0; i < 100; ++i) {
            RunFrames(1);
            const Vector3 shoulder = arm.upper->transform()->position();
            const Vector3 elbow = arm.upper->transform()->TransformPoint({0, -2, 0});
            worst = std::max({worst, (shoulder - Vector3(0, 10, 0)).magnitude(),
                              (arm.lower->transform()->position() - elbow).magnitude()});
        }
        EXPECT_LT(worst, 0.03f);
        Object::Destroy(arm.upper);
        Object::Destroy(arm.lower);
        RunFrames(1);
    }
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

// A limb taken out of the simulation takes its collider, the trigger riding on it and its joint
// along; nothing of it is met or stepped, and none of it moves over to the body above. Back in, it
// is met where its transform now is, joined again and at rest.
TEST_F(JointTest, ABodyOutOfTheSimulationTakesItsCollidersAndJointAlong) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 10, 0});
    Body(root)->SetIsKinematic(true);
    GameObject* limb = Box("Limb", {0, 9, 0}, {0.2f, 2, 0.2f}, root);
    Rigidbody* body = Body(limb);
    GameObject* fist = Sphere("Fist", {0, 8, 0}, 0.2f, limb);
    auto* grip = fist->GetComponent<Collider>();
    grip->SetIsTrigger(true);
    auto* joint = limb->AddComponent<CharacterJoint>();
    joint->connectedBody = root->GetComponent<Rigidbody>();
    joint->anchor = {0, 1, 0};
    joint->Rebuild();
    RunFrames(1);
    PhysicsWorld& world = PhysicsWorld::Active();
    const int bodies = world.bodyCount();
    ASSERT_NE(joint->bulletConstraint(), nullptr);

    body->SetSimulated(false);
    EXPECT_EQ(world.bodyCount(), bodies - 1);
    EXPECT_EQ(body->bulletBody(), nullptr);
    EXPECT_FALSE(limb->GetComponent<Collider>()->inWorld());
    EXPECT_FALSE(grip->inWorld());
    EXPECT_EQ(grip->attachedRigidbody(), body);
    EXPECT_EQ(joint->bulletConstraint(), nullptr);
    // Switching a rider on again, or moving the limb, changes nothing while it is out.
    grip->SetEnabled(false);
    grip->SetEnabled(true);
    EXPECT_FALSE(grip->inWorld());
    limb->transform()->SetPosition({5, 9, 0});
    RunFrames(10);
    EXPECT_EQ(limb->transform()->position(), Vector3(5, 9, 0)) << "not stepped: it does not fall";
    EXPECT_FALSE(Physics::Raycast({5, 20, 0}, Vector3::down()));
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, Vector3::down()));

    body->SetSimulated(true);
    EXPECT_EQ(world.bodyCount(), bodies);
    EXPECT_EQ(grip->attachedBodyInWorld(), body);
    EXPECT_EQ(limb->GetComponent<Collider>()->attachedBodyInWorld(), body);
    EXPECT_NE(joint->bulletConstraint(), nullptr);
    EXPECT_EQ(body->velocity(), Vector3::zero());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 20, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, body);
}

// Out of the simulation from its build on: it never joins the world, nor does its joint.
TEST_F(JointTest, ABodyBuiltOutOfTheSimulationStaysOut) {
    GameObject* limb;
    {
        ConstructionScope scope;
        limb = Rod("Limb", {0, 9, 0});
        limb->GetComponent<Rigidbody>()->SetSimulated(false);
        limb->AddComponent<CharacterJoint>();
    }
    RunFrames(5);
    EXPECT_EQ(limb->GetComponent<Rigidbody>()->bulletBody(), nullptr);
    EXPECT_FALSE(limb->GetComponent<Collider>()->inWorld());
    EXPECT_EQ(limb->GetComponent<CharacterJoint>()->bulletConstraint(), nullptr);
    EXPECT_EQ(limb->transform()->position(), Vector3(0, 9, 0));
    Object::Destroy(limb->GetComponent<CharacterJoint>());
    RunFrames(1);
    limb->GetComponent<Rigidbody>()->SetSimulated(true);
    RunFrames(5);
    EXPECT_LT(limb->transform()->position().y, 9) << "in, it falls";
}
