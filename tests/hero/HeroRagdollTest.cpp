/*
 * Takes the hero into the PhysX mode and out again. He enters by a long fall, by a direct
 * StartRagdoll call or by the startRagdoll flag, and leaves when his hips come to rest on found
 * ground or when the climb key goes down. Going in, his own body turns kinematic and the bone
 * bodies become dynamic; coming out, the roles swap back and the stand-up parameters are set.
 * Tests on the real rig must call Drop first, since the fixture itself lays only the ground; the
 * last test uses the small rig of HeroFixture instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "HeroFixture.h"
#include "content/level1/HeroRig.h"
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

// The real rig dropped onto a ground box.
class HeroRagdollTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope;
        Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    }
    // Two tests press E and leave it down. It is released here, after every test, so that a held
    // climb key cannot reach the next one.
    void TearDown() override {
        Input::Feed::KeyUp(KeyCode::E);
        EngineFixture::TearDown();
    }

    // The ground's top is at y = 0, so height is also the drop above it. canRagdoll is set before
    // any frame runs, so the whole fall sees it.
    void Drop(float height, float yaw = 0, bool canRagdoll = true) {
        ConstructionScope scope;
        hero = HeroRig::Build(Vector3(0, height, 0), yaw);
        hero->canRagdoll = canRagdoll;
    }
    // This and the accessors below dereference without a check: they need Drop to have run, and
    // hipBody also needs rootB to be set.
    HumanoidSkeleton& skeleton() const { return *hero->GetComponent<HumanoidSkeleton>(); }
    Animator& animator() const { return *hero->GetComponent<Animator>(); }
    Rigidbody& ownBody() const { return *hero->GetComponent<Rigidbody>(); }
    Rigidbody& hipBody() const { return *hero->rootB->GetComponent<Rigidbody>(); }
    // Bones without a Rigidbody are left out, so the list is shorter than boneList.
    std::vector<Rigidbody*> BoneBodies() const {
        std::vector<Rigidbody*> out;
        for (Transform* t : skeleton().boneList())
            if (auto* body = t->GetComponent<Rigidbody>()) out.push_back(body);
        return out;
    }
    bool IsRagdoll() const { return hero->baseState == HeroCtrl::BaseState::PhysX; }
    // Runs until the mode is (or is no longer) PhysX; false if it never happens within `frames`.
    bool RunUntilRagdoll(bool wanted, int frames) {
        // The mode is tested before each step, so a mode already reached costs no frame; the
        // return after the loop covers the last step.
        for (int i = 0; i < frames; ++i) {
            if (IsRagdoll() == wanted) return true;
            RunFrames(1);
        }
        return IsRagdoll() == wanted;
    }
    void ExpectBonesPassive() const {
        for (Rigidbody* body : BoneBodies()) {
            EXPECT_TRUE(body->isKinematic()) << body->gameObject()->name;
            EXPECT_TRUE(body->GetComponent<Collider>()->isTrigger()) << body->gameObject()->name;
        }
    }

    HeroCtrl* hero = nullptr;
};

TEST_F(HeroRagdollTest, ALongFallTumblesInOnePieceAndStandsUpWhereTheHipsCameToRest) {
    Drop(15);
    ASSERT_TRUE(RunUntilRagdoll(true, 200)) << "a 15 m fall becomes a ragdoll";
    // The mode has to start in the air, or the stretch measured during the fall below would cover
    // nothing.
    EXPECT_GT(hero->transform()->position().y, 1.0f) << "before the landing";
    EXPECT_FALSE(animator().enabled());
    EXPECT_TRUE(ownBody().isKinematic());
    EXPECT_TRUE(hero->GetComponent<Collider>()->isTrigger()) << "his capsule leaves the bones alone";
    // With the layer ignoring itself, overlapping colliders of neighbouring bones do not push each
    // other apart against their joints.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Ragdoll));
    ASSERT_EQ(BoneBodies().size(), 11u);
    for (Rigidbody* body : BoneBodies()) {
        EXPECT_FALSE(body->isKinematic()) << body->gameObject()->name;
        EXPECT_FALSE(body->GetComponent<Collider>()->isTrigger()) << body->gameObject()->name;
    }

    struct Span {
        Transform* bone;
        float length;
    };
    std::vector<Span> spans;
    // Lengths are taken before the loop below steps the physics, as the reference for every later
    // stretch. The hips are left out because they travel freely and hang on no joint.
    for (Transform* t : skeleton().boneList())
        if (t != skeleton().hips()) spans.push_back({t, t->localPosition().magnitude()});
    float worst = 0, worstInAir = 0;
    std::string worstBone;
    float lastHipsY = 0;
    int frames = 0;
    while (IsRagdoll() && frames++ < 600) {
        // Read before the step, because the step that ends the mode also stands him up; the value
        // kept is the hips' height in the last ragdoll pose.
        lastHipsY = hero->rootB->position().y;
        RunFrames(1);
        for (const Span& s : spans) {
            const float stretch =
                std::fabs(Vector3::Distance(s.bone->position(), s.bone->parent()->position()) - s.length);
            if (stretch > worst) {
                worst = stretch;
                worstBone = s.bone->gameObject()->name;
            }
            // Only steps with the hips above 2 m count as falling, which keeps the give at the
            // impact out of the strict 0.01 limit.
            if (hero->rootB->position().y > 2) worstInAir = std::max(worstInAir, stretch);
        }
        // The hero's object rides with the hips (within one step's lerp).
        if (IsRagdoll()) {
            EXPECT_LT(Vector3::Distance(hero->transform()->position(), hero->rootB->position()), 0.6f);
        }
    }
    ASSERT_FALSE(IsRagdoll()) << "the hips came to rest on the ground";
    EXPECT_LT(worstInAir, 0.01f) << "the joints hold in the fall";
    // The 17 m/s impact makes a joint give for a step; it closes again.
    EXPECT_LT(worst, 0.2f) << worstBone << " tore from its parent";
    for (const Span& s : spans)
        EXPECT_LT(std::fabs(Vector3::Distance(s.bone->position(), s.bone->parent()->position()) - s.length),
                  0.02f)
            << s.bone->gameObject()->name << " lies apart";
    EXPECT_GT(lastHipsY, 0.0f);
    EXPECT_LT(lastHipsY, 0.5f) << "the hips lie on the ground";

    EXPECT_EQ(hero->baseState, HeroCtrl::BaseState::Base);
    EXPECT_TRUE(animator().enabled());
    EXPECT_EQ(animator().cullingMode(), AnimatorCullingMode::CullUpdateTransforms);
    EXPECT_FALSE(ownBody().isKinematic());
    EXPECT_FALSE(hero->GetComponent<Collider>()->isTrigger());
    ExpectBonesPassive();
    EXPECT_TRUE(animator().GetBool("StandUp"));
    EXPECT_EQ(animator().GetInteger("RandomM"), 1);
    // Only the tilt is checked; he may face any way.
    EXPECT_NEAR(hero->transform()->up().y, 1.0f, 1e-4f) << "he turns upright";

    bool stoodUp = false, fellAgain = false;
    for (int i = 0; i < 30 && !stoodUp; ++i) {
        RunFrames(1);
        stoodUp = animator().GetCurrentAnimatorStateInfo(0).IsTag("StandUp");
        // The flag latches, so a second ragdoll that starts and ends again between here and the
        // final check is still reported.
        fellAgain = fellAgain || IsRagdoll();
    }
    EXPECT_TRUE(stoodUp) << "the stand-up state plays";
    // The state has only just begun to play; the controller needs one more tick to see it, lower
    // the bool and move RandomM from 1 to 3.
    RunFrames(1);
    EXPECT_FALSE(animator().GetBool("StandUp"));
    EXPECT_EQ(animator().GetInteger("RandomM"), 3);
    for (int i = 0; i < 100; ++i) {
        RunFrames(1);
        fellAgain = fellAgain || IsRagdoll();
    }
    EXPECT_FALSE(fellAgain) << "the fall that ended in the ragdoll does not start another";
}

// Each case takes away one condition of the tumble: the hop has too little height, the long fall
// has the same 15 m but canRagdoll off. The text in what becomes part of the test name, so it must
// be unique and made of letters, digits or underscores.
struct NoTumbleCase {
    const char* what;
    float height;
    bool canRagdoll;
};
class HeroNoTumbleTest : public HeroRagdollTest, public ::testing::WithParamInterface<NoTumbleCase> {};

TEST_P(HeroNoTumbleTest, LandsOnHisFeet) {
    const NoTumbleCase& c = GetParam();
    Drop(c.height, 0, c.canRagdoll);
    // When no ragdoll comes, this runs all 250 frames, which also gives him the time to land
    // before the height is checked.
    EXPECT_FALSE(RunUntilRagdoll(true, 250));
    EXPECT_TRUE(animator().enabled());
    ExpectBonesPassive();
    EXPECT_LT(hero->transform()->position().y, 0.2f) << "lands";
}

INSTANTIATE_TEST_SUITE_P(Falls, HeroNoTumbleTest,
                         ::testing::Values(NoTumbleCase{"OneMetreHop", 1.0f, true},
                                           NoTumbleCase{"LongFallWithoutRagdoll", 15.0f, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HeroRagdollTest, TheClimbKeyEndsTheRagdollInMidAir) {
    Drop(15);
    ASSERT_TRUE(RunUntilRagdoll(true, 200));
    RunFrames(3);
    Input::Feed::KeyDown(KeyCode::E);
    RunFrames(1);
    EXPECT_EQ(hero->baseState, HeroCtrl::BaseState::Base);
    // The height shows that the key ended the mode, not the hips coming to rest.
    EXPECT_GT(hero->transform()->position().y, 1.0f) << "still in the air";
    EXPECT_TRUE(animator().GetBool("StandUp"));
    EXPECT_EQ(animator().GetInteger("RandomM"), 1);
    ExpectBonesPassive();
}

TEST_F(HeroRagdollTest, AtRestWhereTheGroundCastFindsNothingItWaitsForTheClimbKey) {
    Drop(15);
    // An empty mask makes the ground cast miss, while the bones still collide with the box and
    // settle on it.
    hero->groundLayers = 0;
    ASSERT_TRUE(RunUntilRagdoll(true, 200));
    RunFrames(400);
    EXPECT_TRUE(IsRagdoll());
    // The speed condition for ending is met, so the missing ground alone keeps the mode going.
    EXPECT_LT(hipBody().velocity().magnitude(), hero->endRagForce) << "the hips lie still";
    Input::Feed::KeyDown(KeyCode::E);
    RunFrames(1);
    EXPECT_EQ(hero->baseState, HeroCtrl::BaseState::Base);
}

TEST_F(HeroRagdollTest, ARequestedRagdollFreesTheBonesAtOnceWithTheRunAlongTheFacing) {
    Drop(6, 90);
    RunFrames(10);
    ASSERT_FALSE(IsRagdoll());
    // Set with no frame between here and StartRagdoll, so the controller's tick cannot overwrite
    // them.
    hero->v = 1;
    hero->h = -0.5f;
    // Taken before the call, because it is the base of the expected launch and the call hands the
    // motion over to the bones.
    const Vector3 body = ownBody().velocity();
    ASSERT_LT(body.y, -1.0f) << "falling";
    hero->StartRagdoll();
    EXPECT_TRUE(IsRagdoll());
    EXPECT_FALSE(hero->startRagdoll);
    // Facing +x: forward is +x, right is -z.
    const Vector3 launch = body + Vector3(2, 0, 0) + Vector3(0, 0, 1) + Vector3(0, -3, 0);
    // Every bone gets the same velocity. If he falls at 2 m/s, (0, -2, 0) plus 2 along +x, 1 along
    // +z and 3 downward gives (2, -5, 1).
    for (Rigidbody* bone : BoneBodies()) {
        EXPECT_LT(Vector3::Distance(bone->velocity(), launch), 1e-3f) << bone->gameObject()->name;
        EXPECT_EQ(bone->drag(), 0.0f) << bone->gameObject()->name;
    }
    EXPECT_EQ(animator().cullingMode(), AnimatorCullingMode::AlwaysAnimate);
}

// The small rig of the other hero tests has no hip bone: the mode must not crash without one.
class HeroWithoutHipsTest : public HeroFixture {};

TEST_F(HeroWithoutHipsTest, ARagdollWithoutAHipBodyOnlyEndsByTheClimbKey) {
    // Without a hip body there is no speed to judge rest by, which leaves the key as the way out.
    ASSERT_EQ(hero->rootB, nullptr);
    // Unlike the StartRagdoll call, the flag is picked up by a later tick, so frames must run
    // before the mode is checked.
    hero->startRagdoll = true;
    RunFrames(3);
    ASSERT_EQ(hero->baseState, HeroCtrl::BaseState::PhysX);
    Tap(KeyCode::E);
    EXPECT_EQ(hero->baseState, HeroCtrl::BaseState::Base);
    EXPECT_TRUE(Param("StandUp"));
}
