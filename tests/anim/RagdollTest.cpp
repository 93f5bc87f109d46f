/*
 * Checks the ragdoll of a humanoid skeleton in both of its states: kinematic bodies carried along
 * by the animated pose, and simulated bodies that fall while their joints hold. SetUp builds the
 * skeleton and ragdoll; one test inspects the parts as built, the other animates, frees and drops
 * them. Freeing takes the animator off first, then switches each body and capsule over.
 */
#include <cmath>
#include <string>

#include "AnimKit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace animkit;
using B = HumanBodyBones;

class RagdollTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        character = GameObject::Create("Hero");
        skeleton = HumanoidSkeleton::Build(character);
        RagdollSettings settings;
        settings.totalMass = 60;
        settings.layer = LayerMask::Ragdoll;
        skeleton->AddRagdoll(settings);
    }
    // Gives null for a bone without a body, such as Chest, so only call through the result for
    // bones known to have one.
    Rigidbody* BodyOf(B b) const { return skeleton->bone(b)->gameObject()->GetComponent<Rigidbody>(); }
    GameObject* character = nullptr;
    HumanoidSkeleton* skeleton = nullptr;
};

TEST_F(RagdollTest, BonesGetKinematicBodiesTriggerCapsulesAndJointsToTheBodyAbove) {
    ASSERT_EQ(skeleton->ragdollBodies().size(), 11u);
    // The hips body comes first in the list and, as the root of the joints, is the one checked
    // below to have none.
    EXPECT_EQ(skeleton->ragdollBodies().front(), BodyOf(B::Hips));
    float mass = 0;
    for (Rigidbody* body : skeleton->ragdollBodies()) {
        EXPECT_TRUE(body->isKinematic());
        auto* capsule = body->GetComponent<CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_TRUE(capsule->isTrigger());
        EXPECT_EQ(body->gameObject()->layer, 8);
        mass += body->mass();
    }
    EXPECT_NEAR(mass, 60, 1e-3f);
    EXPECT_EQ(skeleton->hips()->gameObject()->name, "mixamorig:Hips");
    EXPECT_EQ(BodyOf(B::Hips)->GetComponent<CharacterJoint>(), nullptr);

    struct Link {
        B bone, parent;
    };
    const Link links[] = {{B::Spine, B::Hips},         {B::Head, B::Spine},
                          {B::LeftUpperArm, B::Spine}, {B::RightLowerArm, B::RightUpperArm},
                          {B::LeftUpperLeg, B::Hips},  {B::RightLowerLeg, B::RightUpperLeg}};
    for (const Link& l : links) {
        auto* joint = BodyOf(l.bone)->GetComponent<CharacterJoint>();
        ASSERT_NE(joint, nullptr) << HumanBoneName(l.bone);
        EXPECT_EQ(joint->connectedBody.get(), BodyOf(l.parent)) << HumanBoneName(l.bone);
    }
    // Chest carries no body, which is why the head and upper arm above are joined to the spine.
    EXPECT_EQ(BodyOf(B::Chest), nullptr);
}

TEST_F(RagdollTest, AtRestThePoseCarriesTheBodiesAndFreedTheyFallAndLieDownInOnePiece) {
    // Centred at -0.5 and 1 high, the box has its top at y = 0, the level the final checks compare
    // against.
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base");
    auto swing = Clip(1);
    // Only the thigh is keyed, so the shin reaches its place through its parent.
    swing->AddKey(B::LeftUpperLeg, 0, Quaternion::Euler(-40, 0, 0));
    c->AddState(0, "Kick", AnimatorController::ClipMotion(swing));
    auto* animator = character->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(c);
    RunFrames(3);
    Rigidbody* shin = BodyOf(B::LeftLowerLeg);
    EXPECT_LT(Vector3::Distance(shin->position(), skeleton->bone(B::LeftLowerLeg)->position()), 1e-3f);
    EXPECT_GT(skeleton->bone(B::LeftLowerLeg)->position().z, 0.1f) << "the kicked leg is forward";

    // Freed as the game does it: bodies simulated and capsules solid at once, the bones not
    // colliding with each other.
    animator->SetEnabled(false);
    Physics::IgnoreLayerCollision(8, 8);
    for (Rigidbody* body : skeleton->ragdollBodies()) {
        body->SetIsKinematic(false);
        body->GetComponent<CapsuleCollider>()->SetIsTrigger(false);
    }
    // Every bone keeps its distance to its parent bone, so every joint holds.
    struct Span {
        Transform* bone;
        float length;
    };
    std::vector<Span> spans;
    // The local offset's length equals the world distance to the parent as long as the bones are
    // unscaled. The hips are left out because they move freely.
    for (Transform* t : skeleton->boneList())
        if (t != skeleton->hips()) spans.push_back({t, t->localPosition().magnitude()});
    const float hipsY = skeleton->hips()->position().y;
    float worst = 0;
    std::string worstBone;
    // At 0.02 s a frame this is 3 s, enough to fall and come to rest. The spans are measured after
    // each frame, since a joint that parts and closes again would not show at the end.
    for (int frame = 0; frame < 150; ++frame) {
        RunFrames(1);
        for (const Span& s : spans) {
            const float length = Vector3::Distance(s.bone->position(), s.bone->parent()->position());
            if (std::fabs(length - s.length) > worst) {
                worst = std::fabs(length - s.length);
                worstBone = s.bone->gameObject()->name;
            }
        }
    }
    // Bullet lets a joint give a few centimetres for the step the limb hits the ground.
    EXPECT_LT(worst, 0.05f) << worstBone;
    EXPECT_LT(skeleton->hips()->position().y, hipsY - 0.5f) << "falls under gravity";
    for (Rigidbody* body : skeleton->ragdollBodies()) {
        // A centre of mass above 0 means the body did not sink through the ground.
        EXPECT_GT(body->worldCenterOfMass().y, 0.0f) << body->gameObject()->name << " lies on the ground";
        EXPECT_LT(body->velocity().magnitude(), 0.5f) << body->gameObject()->name << " has settled";
    }
}
