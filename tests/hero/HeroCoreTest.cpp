#include <cmath>
#include <functional>
#include <string>

#include "HeroFixture.h"
#include "hero/RopeThrow.h"
#include "platform/anim/Animator.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleEntry.h"

namespace {
using BaseState = HeroCtrl::BaseState;
} // namespace

class HeroCoreTest : public HeroFixture {};

TEST_F(HeroCoreTest, CreationSetsUpBodyCapsuleAnimatorAndSharedInstance) {
    EXPECT_EQ(HeroCtrl::_instance.get(), hero);
    EXPECT_EQ(capsule->center(), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(capsule->height(), 2);
    EXPECT_FLOAT_EQ(body->mass(), 3);
    EXPECT_TRUE(HasConstraint(body->constraints(), RigidbodyConstraints::FreezeRotation));
    EXPECT_FALSE(HasConstraint(body->constraints(), RigidbodyConstraints::FreezePositionY));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Climb));
    EXPECT_FLOAT_EQ(anim->speed(), 1.2f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1);
    EXPECT_EQ(probe().MaxHeatlh(), 100);
    EXPECT_TRUE(probe().staima());
    EXPECT_TRUE(probe().dances());
    EXPECT_EQ(probe().cam(), camera);
    EXPECT_FLOAT_EQ(probe().cacheDist(), 3);
    EXPECT_EQ(hero->liftVector, Vector3(0, 2, 0));

    // A second hero leaves the shared instance alone.
    GameObject* other = GameObject::Create("Hero2");
    other->AddComponent<HeroCtrl>();
    EXPECT_EQ(HeroCtrl::_instance.get(), hero);
}

// Bones found at creation: the hips become the ragdoll root, bone bodies rest kinematic and bone
// colliders become triggers, while the hero's own body and capsule stay as they are.
TEST_F(HeroCoreTest, CreationMakesRagdollBonesPassive) {
    GameObject* h = GameObject::Create("Hero2");
    auto* ownBody = h->AddComponent<Rigidbody>();
    auto* ownCapsule = h->AddComponent<CapsuleCollider>();
    GameObject* hips = GameObject::Create("mixamorig:Hips", h);
    auto* hipBody = hips->AddComponent<Rigidbody>();
    auto* hipBox = hips->AddComponent<BoxCollider>();
    GameObject* leg = GameObject::Create("Leg", hips);
    auto* legSphere = leg->AddComponent<SphereCollider>();
    {
        ConstructionScope scope;
        h->AddComponent<HeroCtrl>();
    }
    auto* ctrl = h->GetComponent<HeroCtrl>();
    HeroCtrlProbe p(*ctrl);
    ASSERT_EQ(p.bones().size(), 3u);
    EXPECT_EQ(p.bones()[0], h->transform());
    EXPECT_EQ(p.bones()[2], leg->transform());
    EXPECT_EQ(ctrl->rootB, hips->transform());
    EXPECT_TRUE(hipBody->isKinematic());
    EXPECT_FALSE(ownBody->isKinematic());
    EXPECT_TRUE(hipBox->isTrigger());
    EXPECT_TRUE(legSphere->isTrigger());
    EXPECT_FALSE(ownCapsule->isTrigger());
}

// Each key and button of the input table raises exactly its own flag.
TEST_F(HeroCoreTest, InputTableRaisesOneFlagPerControl) {
    struct Row {
        int flag;
        KeyCode key;
        int mouseButton;
        const char* button;
    };
    const Row rows[] = {
        {5, KeyCode::W, -1, nullptr},  {6, KeyCode::S, -1, nullptr},   {7, KeyCode::A, -1, nullptr},
        {8, KeyCode::D, -1, nullptr},  {9, KeyCode::Q, -1, nullptr},   {10, KeyCode::C, -1, nullptr},
        {11, KeyCode::Z, -1, nullptr}, {12, KeyCode::E, -1, nullptr},  {13, KeyCode::X, -1, nullptr},
        {15, KeyCode::V, -1, nullptr}, {17, KeyCode::H, -1, nullptr},  {18, KeyCode::J, -1, nullptr},
        {19, KeyCode::K, -1, nullptr}, {20, KeyCode::L, -1, nullptr},  {21, KeyCode::P, -1, nullptr},
        {22, KeyCode::G, -1, nullptr}, {0, KeyCode::None, -1, "Jump"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag);
        if (row.button)
            Input::Feed::ButtonSource("test", row.button, true);
        else
            KeyDown(row.key);
        RunFrames(1);
        for (int f = 0; f < HeroCtrlProbe::kFlags; ++f)
            EXPECT_EQ(hero->*probe().Flag(f), f == row.flag) << "flag " << f;
        if (row.button)
            Input::Feed::ButtonSource("test", row.button, false);
        else
            KeyUp(row.key);
        RunFrames(1);
    }
}

// Getting into a car raises no flag of the hero's, whichever of the door's controls does it (the
// door once shared C, his combat flag's key).
TEST_F(HeroCoreTest, TheCarDoorsControlsRaiseNoFlagOfHis) {
    const KeyCode door = GameObject::Create("CarDoor")->AddComponent<VehicleEntry>()->enterKey;
    const std::string doorKey(KeyNames::Name(door));
    struct Control {
        const char* name;
        std::function<void(bool)> press;
    };
    const Control controls[] = {
        {"key", [door](bool d) { d ? KeyDown(door) : KeyUp(door); }},
        {"pad", [](bool d) { Input::Feed::PadButton("back", d); }},
        {"on-screen button", [&doorKey](bool d) { Input::Feed::ButtonSource("CarButton", doorKey, d); }},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        c.press(true);
        RunFrames(1);
        for (int f = 0; f < HeroCtrlProbe::kFlags; ++f)
            EXPECT_FALSE(hero->*probe().Flag(f)) << "flag " << f;
        c.press(false);
        RunFrames(1);
    }
}

TEST_F(HeroCoreTest, MouseButtonsGiveDownAndHeldFlags) {
    // Out of the Base mode nothing consumes the attack flags.
    hero->baseState = BaseState::Climb;
    Input::Feed::MouseButton(0, true);
    RunFrames(1);
    EXPECT_TRUE(hero->*probe().Flag(1));
    EXPECT_TRUE(hero->*probe().Flag(2));
    RunFrames(1);
    EXPECT_FALSE(hero->*probe().Flag(1));
    EXPECT_TRUE(hero->*probe().Flag(2));
    Input::Feed::MouseButton(1, true);
    RunFrames(1);
    EXPECT_TRUE(hero->*probe().Flag(3));
    EXPECT_TRUE(hero->*probe().Flag(4));
}

// Left Shift held silences the look axis: no turning, "MouseX" damps back to 0, and the sprint flag
// is up only in the frame Shift went down.
TEST_F(HeroCoreTest, LeftShiftBlocksTheLookAxisAndSprintsOnlyOnItsDownFrame) {
    SetAxis("Mouse X", 1);
    RunFrames(10);
    const float turned = hero->transform()->eulerAngles().y;
    EXPECT_GT(turned, 1);
    EXPECT_GT(anim->GetFloat("MouseX"), 0.1f);

    KeyDown(KeyCode::LeftShift);
    RunFrames(1);
    EXPECT_FLOAT_EQ(hero->mX, 0);
    EXPECT_TRUE(hero->*probe().Flag(14));
    EXPECT_TRUE(hero->*probe().Flag(16));
    RunFrames(60);
    EXPECT_FALSE(hero->*probe().Flag(14));
    EXPECT_TRUE(hero->*probe().Flag(16));
    EXPECT_NEAR(hero->transform()->eulerAngles().y, turned, 1e-3);
    EXPECT_NEAR(anim->GetFloat("MouseX"), 0, 0.05f);
}

TEST_F(HeroCoreTest, MoveAxesReachTheDampedParameters) {
    SetAxis("Vertical", 1);
    SetAxis("Horizontal", -1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(hero->v, 1);
    EXPECT_FLOAT_EQ(hero->h, -1);
    const float first = anim->GetFloat("AxisY");
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.5f);
    RunFrames(100);
    EXPECT_NEAR(anim->GetFloat("AxisY"), 1, 0.01f);
    EXPECT_NEAR(anim->GetFloat("AxisX"), -1, 0.01f);
}

// The sprint control starts a drain that lasts about 5.9 s; the spent bar refills in about 10 s
// and only a full bar lets the next sprint start.
TEST_F(HeroCoreTest, SprintDrainsStaminaThenItRefillsBeforeTheNextSprint) {
    heroObject->SendEvent("sprint");
    EXPECT_TRUE(Param("Sprinting"));
    EXPECT_FALSE(probe().staima());
    EXPECT_FLOAT_EQ(hero->moveSpeed, 1.3f);
    RunSeconds(5.5);
    EXPECT_GT(staminaBar->fillAmount(), 0.002f);
    EXPECT_FALSE(Debug::Logged("increasestamina"));
    EXPECT_TRUE(Param("Sprinting"));

    RunSeconds(0.5);
    EXPECT_TRUE(Debug::Logged("increasestamina"));
    EXPECT_FALSE(Param("Sprinting"));
    EXPECT_FLOAT_EQ(hero->moveSpeed, 1.7f);
    EXPECT_FLOAT_EQ(hero->animSpeed, 1.6f);

    hero->sprint();
    EXPECT_FALSE(Param("Sprinting"));
    RunSeconds(9.5);
    EXPECT_FALSE(probe().staima());
    RunSeconds(0.6);
    EXPECT_TRUE(probe().staima());
    EXPECT_TRUE(probe().staminaincrease());
    EXPECT_TRUE(probe().staminaincrease1());
    hero->sprint();
    EXPECT_TRUE(Param("Sprinting"));
}

TEST_F(HeroCoreTest, StaminaThresholdsIncludeTheirBounds) {
    struct Row {
        float fill;
        bool drain;
        bool holdRefill;
        bool exhausted;
        bool full;
    };
    const Row rows[] = {
        {0.002f, false, true, true, false},   // exactly the floor counts as spent
        {0.0021f, false, true, false, false}, // just above it does not
        {0.9995f, false, false, false, true}, // the refill reaches 1 (the bar clamps) and counts as full
        {0.99f, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fill);
        Debug::ClearCapture();
        probe().staima() = false;
        probe().staminaincrease() = row.drain;
        probe().staminaincrease1() = row.holdRefill;
        staminaBar->SetFillAmount(row.fill);
        RunFrames(1);
        EXPECT_EQ(Debug::Logged("increasestamina"), row.exhausted);
        EXPECT_EQ(probe().staima(), row.full);
    }
}

TEST_F(HeroCoreTest, RopeComponentFollowsTheMode) {
    const struct {
        BaseState mode;
        bool allowed;
    } rows[] = {{BaseState::Base, true}, {BaseState::Climb, false}, {BaseState::Swim, true},
                {BaseState::Fly, false}, {BaseState::Combat, true}, {BaseState::PhysX, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        hero->baseState = row.mode;
        RunFrames(1);
        EXPECT_EQ(rope->enabled(), row.allowed);
        EXPECT_EQ(RopeThrow::_instance->wallroop, row.allowed);
    }
}

TEST_F(HeroCoreTest, HealthBarShowsTheShareAndNeverGoesBelowEmpty) {
    hero->CurrentHealth = 40;
    RunFrames(1);
    EXPECT_FLOAT_EQ(healthBar->fillAmount(), 0.4f);
    hero->CurrentHealth = -15;
    RunFrames(1);
    EXPECT_EQ(hero->CurrentHealth, 0);
    EXPECT_FLOAT_EQ(healthBar->fillAmount(), 0);
}

// The rope pull pushes the hero along world forward while it runs.
TEST_F(HeroCoreTest, RopePullPushesForwardAndLogs) {
    probe().canRoop() = false;
    RunFrames(5);
    EXPECT_TRUE(Debug::Logged("RopeThorow"));
    EXPECT_GT(body->velocity().z, 1);
}

TEST_F(HeroCoreTest, GroundCastsFindLevelGroundAndResetGravity) {
    Physics::SetGravity(Vector3(0, -2, 0));
    RunFrames(1);
    EXPECT_TRUE(hero->Grounded());
    EXPECT_TRUE(hero->Grounded1());
    EXPECT_TRUE(Param("Grounded"));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

// With the capsule raised as after a death, the casts start 1.7 up and their 1.5 m no longer
// reach level ground.
TEST_F(HeroCoreTest, RaisedDeathCapsuleLiftsTheCastsOffTheGround) {
    RunFrames(1);
    ASSERT_TRUE(hero->Grounded());
    capsule->SetCenter(Vector3(0, 1.7f, 0));
    RunFrames(1);
    EXPECT_FALSE(hero->Grounded());
    EXPECT_FALSE(hero->Grounded1());
    EXPECT_FALSE(Param("Grounded"));
}

// Only the second cast hitting re-enables the climb boxes a pull-up switched off, and leaves the
// scene gravity as the rope set it.
TEST_F(HeroCoreTest, SecondCastAloneRestoresClimbBoxesButNotGravity) {
    GameObject* ledge = Box("Ledge", Vector3(5, 1, 5), Vector3(1, 1, 1));
    ledge->tag = "Climb";
    ledge->GetComponent<BoxCollider>()->SetEnabled(false);
    hero->groundLayers = 1 << 20;
    Physics::SetGravity(Vector3(0, -2, 0));
    RunFrames(1);
    EXPECT_FALSE(hero->Grounded());
    EXPECT_TRUE(hero->Grounded1());
    EXPECT_TRUE(ledge->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(Physics::gravity(), Vector3(0, -2, 0));
}

// The climb boxes are kept between steps: ones that join, change or leave after the first grounded
// step are still the ones switched back on.
TEST_F(HeroCoreTest, ClimbBoxesThatChangeBetweenStepsAreStillRestored) {
    struct Case {
        const char* name;
        std::function<BoxCollider*(GameObject* ledge)> change;
    };
    const Case cases[] = {
        {"a ledge made later",
         [](GameObject*) {
             GameObject* late = Box("LateLedge", Vector3(-5, 1, 5), Vector3(1, 1, 1));
             late->tag = "Climb";
             return late->GetComponent<BoxCollider>();
         }},
        {"an object tagged later",
         [](GameObject*) {
             GameObject* wall = Box("Wall", Vector3(-5, 1, -5), Vector3(1, 1, 1));
             wall->tag = "Climb";
             return wall->GetComponent<BoxCollider>();
         }},
        {"the box replaced",
         [](GameObject* ledge) {
             Object::Destroy(ledge->GetComponent<BoxCollider>());
             return ledge->AddComponent<BoxCollider>();
         }},
        {"the ledge hidden and shown again",
         [](GameObject* ledge) {
             ledge->SetActive(false);
             ledge->SetActive(true);
             return ledge->GetComponent<BoxCollider>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* ledge = Box("Ledge", Vector3(5, 1, 5), Vector3(1, 1, 1));
        ledge->tag = "Climb";
        RunFrames(1);
        ASSERT_TRUE(hero->Grounded1());
        BoxCollider* box = c.change(ledge);
        RunFrames(1);
        box->SetEnabled(false);
        ledge->GetComponent<BoxCollider>()->SetEnabled(false);
        RunFrames(1);
        EXPECT_TRUE(box->enabled());
        EXPECT_TRUE(ledge->GetComponent<BoxCollider>()->enabled());
        Object::Destroy(ledge);
        if (box->gameObject() != ledge) Object::Destroy(box->gameObject());
        RunFrames(1);
    }
}

TEST_F(HeroCoreTest, StandingOnTheClimbLayerIsBalancing) {
    RunFrames(1);
    EXPECT_FALSE(Param("Balancing"));
    Box("Beam", Vector3(0, 0.25f, 0), Vector3(2, 0.5f, 2), 9);
    HoverAt(Vector3(0, 0.5f, 0));
    RunFrames(1);
    EXPECT_TRUE(Param("Balancing"));
}

// Without an animator the tick still samples the input but casts for nothing and resets nothing.
TEST_F(HeroCoreTest, WithoutAnAnimatorTheTickStopsAfterSampling) {
    RunFrames(1);
    ASSERT_TRUE(hero->Grounded());
    Object::Destroy(anim);
    RunFrames(1);
    Physics::SetGravity(Vector3(0, -2, 0));
    HoverAt(Vector3(0, 5, 0));
    SetAxis("Vertical", 1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(hero->v, 1);
    EXPECT_TRUE(hero->Grounded());
    EXPECT_EQ(Physics::gravity(), Vector3(0, -2, 0));
}

// Root motion moves the body by the clip's travel times moveSpeed, only on foot and only while no
// web throw holds it.
TEST_F(HeroCoreTest, RootMotionMovesTheBodyOnFootOnly) {
    const struct {
        BaseState mode;
        bool throwHold;
        bool moves;
    } rows[] = {{BaseState::Base, false, true},   {BaseState::Combat, false, true},
                {BaseState::Base, true, false},   {BaseState::Swim, false, false},
                {BaseState::Climb, false, false}, {BaseState::PhysX, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        HoverAt(Vector3(0, 0, 0));
        hero->baseState = row.mode;
        probe().spiderThrow() = !row.throwHold;
        PlayState("Walk");
        RunSeconds(1);
        const float travelled = hero->transform()->position().z;
        // 2 m/s clip, playback 1.2, moveSpeed 1.5.
        if (row.moves)
            EXPECT_NEAR(travelled, 2 * 1.2f * 1.5f, 0.1f);
        else
            EXPECT_NEAR(travelled, 0, 1e-3);
    }
}

// Walking into a wall stops the hero at it and slides him along it when it stands at an angle;
// a kerb is low enough to step onto.
TEST_F(HeroCoreTest, RootMotionStopsAtWallsAndStepsOntoKerbs) {
    const struct {
        const char* name;
        float yaw;
        Vector3 size;
        bool kerb;
    } rows[] = {{"square wall", 0, {6, 3, 0.5f}, false},
                {"slanted wall", 45, {20, 3, 0.5f}, false},
                {"kerb", 0, {6, 0.1f, 6}, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* obstacle = Box(row.name, Vector3(0, row.size.y / 2, 2 + row.size.z / 2), row.size);
        obstacle->transform()->SetRotation(Quaternion::Euler(0, row.yaw, 0));
        HoverAt(Vector3::zero());
        body->SetUseGravity(true);
        PlayState("Walk");
        RunSeconds(2);
        const Vector3 p = hero->transform()->position();
        if (row.kerb) {
            EXPECT_GT(p.z, 4);
            EXPECT_NEAR(p.y, 0.1f, 0.05f);
        } else if (row.yaw == 0) {
            EXPECT_NEAR(p.z, 2 - 0.3f, 0.05f);
            EXPECT_NEAR(p.x, 0, 0.01f);
        } else {
            // Still on the near side of the wall, and well along it.
            const Vector3 facing = obstacle->transform()->forward();
            EXPECT_LT(Vector3::Dot(p - obstacle->transform()->position(), facing), -(0.25f + 0.3f) + 0.05f);
            EXPECT_GT(Mathf::Abs(p.x), 1);
        }
        PlayState("Idle");
        Object::Destroy(obstacle);
        RunFrames(1);
    }
}
