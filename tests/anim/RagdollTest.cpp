#include "AnimKit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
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
        settings.layer = 8;
        skeleton->AddRagdoll(settings);
    }
    Rigidbody* BodyOf(B b) const { return skeleton->bone(b)->gameObject()->GetComponent<Rigidbody>(); }
    GameObject* character = nullptr;
    HumanoidSkeleton* skeleton = nullptr;
};

TEST_F(RagdollTest, BonesGetKinematicBodiesTriggerCapsulesAndJointsToTheBodyAbove) {
    ASSERT_EQ(skeleton->ragdollBodies().size(), 11u);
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
    EXPECT_EQ(BodyOf(B::Chest), nullptr);
}

TEST_F(RagdollTest, AtRestThePoseCarriesTheBodiesAndFreedTheyFallTogether) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base");
    auto swing = Clip(1);
    swing->AddKey(B::LeftUpperLeg, 0, Quaternion::Euler(-40, 0, 0));
    c->AddState(0, "Kick", AnimatorController::ClipMotion(swing));
    auto* animator = character->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(c);
    RunFrames(3);
    Rigidbody* shin = BodyOf(B::LeftLowerLeg);
    EXPECT_LT(Vector3::Distance(shin->position(), skeleton->bone(B::LeftLowerLeg)->position()), 1e-3f);
    EXPECT_GT(skeleton->bone(B::LeftLowerLeg)->position().z, 0.1f) << "the kicked leg is forward";

    animator->SetEnabled(false);
    for (Rigidbody* body : skeleton->ragdollBodies())
        body->SetIsKinematic(false);
    const float hipsY = skeleton->hips()->position().y;
    RunSeconds(0.3);
    EXPECT_LT(skeleton->hips()->position().y, hipsY - 0.2f) << "falls under gravity";
    const float thigh = Vector3::Distance(skeleton->bone(B::LeftUpperLeg)->position(),
                                          skeleton->bone(B::LeftLowerLeg)->position());
    EXPECT_NEAR(thigh, skeleton->proportions().upperLeg, 0.03f) << "the knee joint holds";
}
