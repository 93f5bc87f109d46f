#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "content/level1/HeroRig.h"
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace {
using BaseState = HeroCtrl::BaseState;
} // namespace

// The real rig standing still facing +z (his right is +x), held in place so a step under one foot
// does not push him, with a camera rig tagged "MainCamera" looking off to his left.
class HeroIKTest : public EngineFixture {
protected:
    void Build(float stepUnderRightFoot) {
        ConstructionScope scope;
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        if (stepUnderRightFoot > 0)
            Box("Step", {0.6f, stepUnderRightFoot / 2, 0}, {1.0f, stepUnderRightFoot, 2});
        camera = GameObject::Create("CameraRig");
        camera->tag = "MainCamera";
        camera->transform()->SetPositionAndRotation({0, 1.6f, -4}, Quaternion::Euler(0, -60, 0));
        hero = HeroRig::Build(Vector3(0, 0, 0), 0);
        hero->GetComponent<Rigidbody>()->SetIsKinematic(true);
        anim = hero->GetComponent<Animator>();
    }
    Transform* Bone(HumanBodyBones b) const { return hero->GetComponent<HumanoidSkeleton>()->bone(b); }

    HeroCtrl* hero = nullptr;
    Animator* anim = nullptr;
    GameObject* camera = nullptr;
};

struct StepCase {
    float step;
    bool plants;
};

// Level ground, or a step the probes see as less than 0.05 apart, leaves the feet to the animation;
// a 0.3 m step puts each foot 0.09 above the ground under it and drops the pelvis by 0.3.
TEST_F(HeroIKTest, FeetPlantOnAStepAndThePelvisDrops) {
    const StepCase cases[] = {{0, false}, {0.04f, false}, {0.3f, true}};
    float flatHips = 0, flatFoot = 0;
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        Build(c.step);
        RunFrames(10);
        ASSERT_FLOAT_EQ(anim->GetLayerWeight(1), 1);
        const float hips = Bone(HumanBodyBones::Hips)->position().y;
        const float left = Bone(HumanBodyBones::LeftFoot)->position().y;
        const float right = Bone(HumanBodyBones::RightFoot)->position().y;
        if (c.step == 0) {
            flatHips = hips;
            flatFoot = left;
        }
        EXPECT_NEAR(hips, flatHips - (c.plants ? c.step : 0), 1e-3f);
        EXPECT_NEAR(left, c.plants ? 0.09f : flatFoot, 1e-3f);
        EXPECT_NEAR(right, c.plants ? c.step + 0.09f : flatFoot, 1e-3f);
    }
}

// Moving fades the foot layer out within a few steps; standing still fades it back, and the feet
// plant only from the pass after the one that lifted the weight above 0.1.
TEST_F(HeroIKTest, MovingFadesTheFeetOutAndStandingFadesThemIn) {
    Build(0.3f);
    RunFrames(5);
    Input::Feed::SetAxisSource("test", "Vertical", 1);
    RunFrames(1);
    EXPECT_NEAR(anim->GetLayerWeight(1), 1 - 0.22f, 1e-4f);
    RunFrames(5);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0);
    Input::Feed::SetAxisSource("test", "Vertical", 0);
    hero->transform()->SetPosition({0, 0, 0});
    RunFrames(1);
    EXPECT_NEAR(anim->GetLayerWeight(1), 0.12f, 1e-4f);
    RunFrames(1);
    EXPECT_NEAR(anim->GetLayerWeight(1), 0.24f, 1e-4f);
    RunFrames(20);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1);
    EXPECT_NEAR(Bone(HumanBodyBones::RightFoot)->position().y, 0.39f, 1e-3f);
}

TEST_F(HeroIKTest, SwitchedOffFeetPlacementZeroesTheLayer) {
    Build(0.3f);
    hero->useIdleFeetPlacement = false;
    RunFrames(1);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0);
    EXPECT_LT(Bone(HumanBodyBones::RightFoot)->position().y, 0.2f) << "the foot stays where the clip has it";
}

// In the combat mode the head turns toward the point 22 m along the camera's view; out of it, and
// during the forward dodge, the animation keeps its head.
TEST_F(HeroIKTest, TheAimTurnsTheHeadTowardTheCamerasPointInCombatOnly) {
    Build(0);
    RunFrames(2);
    const Vector3 aim = camera->transform()->position() + camera->transform()->forward() * 22;
    auto lookingAtAim = [&] {
        Transform* head = Bone(HumanBodyBones::Head);
        const Vector3 toAim = Vector3::Normalize(aim - head->position());
        return Vector3::Dot(head->forward(), toAim);
    };
    const float unarmed = lookingAtAim();
    hero->baseState = BaseState::Combat;
    hero->weaponState = HeroCtrl::WeaponState::Sword;
    RunFrames(2);
    const float armed = lookingAtAim();
    EXPECT_GT(armed, unarmed + 0.1f);

    anim->Play("Evade.Forward", 0);
    RunFrames(2);
    EXPECT_LT(lookingAtAim(), armed - 0.1f) << "suspended for the forward dodge";
}
