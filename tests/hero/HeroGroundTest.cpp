#include <algorithm>
#include <string>

#include "HeroFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace {
using BaseState = HeroCtrl::BaseState;

void PressJump(bool down) {
    Input::Feed::ButtonSource("test", "Jump", down);
}
} // namespace

class HeroGroundTest : public HeroFixture {
protected:
    void SetAll(std::initializer_list<const char*> names, bool value) {
        for (const char* n : names)
            anim->SetBool(n, value);
    }
};

// The jump is refused in "Jump" and "Land" states; from "LedgeJump" the bool is set without a
// launch. A launch keeps only the vertical part: the same step zeroes the horizontal velocity.
TEST_F(HeroGroundTest, JumpIsRefusedMidJumpAndLandingAndGivesNoLaunchFromALedge) {
    const struct {
        const char* state;
        bool jumpBool;
        bool launched;
    } rows[] = {
        {"Idle", true, true}, {"Jumping", false, false}, {"Landing", false, false}, {"Ledge", true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        HoverAt(Vector3::zero());
        anim->SetBool("Jump", false);
        PlayState(row.state);
        HoldState();
        body->SetVelocity(Vector3(3, 0, 2));
        PressJump(true);
        RunFrames(1);
        PressJump(false);
        EXPECT_EQ(Param("Jump"), row.jumpBool);
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, 0, 1e-4);
        EXPECT_NEAR(v.z, 0, 1e-4);
        EXPECT_NEAR(v.y, row.launched ? 4.0f : 0.0f, 1e-3);
    }
}

TEST_F(HeroGroundTest, JumpNeedsCanJump) {
    hero->canJump = false;
    PressJump(true);
    RunFrames(1);
    EXPECT_FALSE(Param("Jump"));
    EXPECT_LT(body->velocity().y, 0.5f);
}

// Each gait key turns its own gait off while its tree plays, and otherwise on with the other two off.
TEST_F(HeroGroundTest, GaitKeysToggle) {
    const struct {
        KeyCode key;
        const char* state;
        bool walking, sprinting, sneaking;
    } rows[] = {
        {KeyCode::X, "WalkTree.TreeW", false, true, true},
        {KeyCode::X, "Idle", true, false, false},
        {KeyCode::LeftShift, "SprintTree.TreeS", true, false, true},
        {KeyCode::LeftShift, "Idle", false, true, false},
        {KeyCode::V, "SneakTree.TreeSn", true, true, false},
        {KeyCode::V, "Idle", false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state + std::string(" ") + std::to_string(static_cast<int>(row.key)));
        SetAll({"Walking", "Sprinting", "Sneaking"}, true);
        PlayState(row.state);
        Tap(row.key);
        EXPECT_EQ(Param("Walking"), row.walking);
        EXPECT_EQ(Param("Sprinting"), row.sprinting);
        EXPECT_EQ(Param("Sneaking"), row.sneaking);
        RunFrames(1);
    }
}

// With the hold setting the sprint lasts while Left Shift is down and ends when it comes up; as a
// toggle it outlasts the key.
TEST_F(HeroGroundTest, SprintHoldEndsTheSprintWithTheKeyToggleKeepsIt) {
    for (bool hold : {true, false}) {
        SCOPED_TRACE(hold ? "hold" : "toggle");
        hero->sprintHold = hold;
        SetAll({"Walking", "Sprinting", "Sneaking"}, false);
        PlayState("Idle");
        KeyDown(KeyCode::LeftShift);
        RunFrames(2);
        EXPECT_TRUE(Param("Sprinting"));
        KeyUp(KeyCode::LeftShift);
        RunFrames(2);
        EXPECT_EQ(Param("Sprinting"), !hold);
    }
}

// An attack key while the first combo state plays does nothing; elsewhere it starts the combo and
// stops every gait.
TEST_F(HeroGroundTest, AttackKeysStartCombosOutsideTheirFirstState) {
    SetAll({"Walking", "Sprinting"}, true);
    PlayState("PunchCombo.Punch1");
    Input::Feed::MouseButton(0, true);
    RunFrames(1);
    EXPECT_FALSE(Param("Attack1"));
    EXPECT_TRUE(Param("Walking"));
    Input::Feed::MouseButton(0, false);
    RunFrames(1);

    PlayState("Idle");
    Input::Feed::MouseButton(1, true);
    RunFrames(1);
    Input::Feed::MouseButton(1, false);
    EXPECT_TRUE(Param("Attack2"));
    EXPECT_FALSE(Param("Walking"));
    EXPECT_FALSE(Param("Sprinting"));
    EXPECT_TRUE(Debug::Logged("Attacknew"));
}

// The first punch is released past 70 % of its state when the button is no longer held.
TEST_F(HeroGroundTest, FirstPunchReleasesLateInItsState) {
    anim->SetBool("Attack1", true);
    PlayState("PunchCombo.Punch1");
    RunSeconds(0.5);
    EXPECT_TRUE(Param("Attack1"));
    RunSeconds(0.2);
    EXPECT_FALSE(Param("Attack1"));
}

// A second key-down of the same move key counts from 0.1 s after the first until the polled time
// reaches 0.2 s.
TEST_F(HeroGroundTest, DoubleTapDodgesOnlyInsideItsWindow) {
    const struct {
        int gapFrames;
        bool dodges;
    } rows[] = {{0, false}, {3, false}, {8, true}, {25, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gapFrames);
        anim->SetBool("Evade_F", false);
        Tap(KeyCode::W);
        if (row.gapFrames > 0) {
            RunFrames(row.gapFrames - 1);
            Tap(KeyCode::W);
        }
        RunSeconds(0.6);
        EXPECT_EQ(Param("Evade_F"), row.dodges);
        RunSeconds(2);
        EXPECT_FALSE(probe().isDoubleTap());
    }
}

TEST_F(HeroGroundTest, NoNewDodgeDuringTheCoolDown) {
    Tap(KeyCode::D);
    RunFrames(7);
    Tap(KeyCode::D);
    RunSeconds(0.3);
    ASSERT_TRUE(Param("Evade_R"));
    anim->SetBool("Evade_R", false);
    // Another direction inside the cool-down is not watched either.
    Tap(KeyCode::A);
    RunFrames(7);
    Tap(KeyCode::A);
    RunSeconds(0.3);
    EXPECT_FALSE(Param("Evade_L"));
    RunSeconds(1);
    Tap(KeyCode::A);
    RunFrames(7);
    Tap(KeyCode::A);
    RunSeconds(0.3);
    EXPECT_TRUE(Param("Evade_L"));
}

// Leaving the ground makes "CanLand" false at once and true again after 0.2 s of air; touching down
// earlier keeps it false until the timer, counting on, reaches 0.4 s.
TEST_F(HeroGroundTest, LandingReadinessFollowsTheAirTime) {
    RunFrames(2);
    EXPECT_TRUE(Param("CanLand"));
    HoverAt(Vector3(0, 5, 0));
    RunFrames(1);
    EXPECT_FALSE(Param("CanLand"));
    RunFrames(8);
    EXPECT_FALSE(Param("CanLand"));
    RunFrames(2);
    EXPECT_TRUE(Param("CanLand"));

    HoverAt(Vector3::zero());
    RunFrames(1);
    HoverAt(Vector3(0, 5, 0));
    RunFrames(5);
    HoverAt(Vector3::zero());
    RunFrames(13);
    EXPECT_FALSE(Param("CanLand"));
    RunFrames(3);
    EXPECT_TRUE(Param("CanLand"));
}

// Three keys end the tick when their action is not allowed: nothing after the chain runs, so a
// jump and a turn pressed with them are lost. The climb key with no target found goes on.
TEST_F(HeroGroundTest, BlockedActionKeysEndTheTick) {
    const struct {
        const char* name;
        KeyCode key;
        bool ends;
    } rows[] = {{"weapon", KeyCode::Q, true},
                {"fly", KeyCode::Z, true},
                {"climb", KeyCode::E, true},
                {"climb allowed", KeyCode::E, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HoverAt(Vector3::zero());
        anim->SetBool("Jump", false);
        probe().canNextWeapon() = false;
        hero->canFly = false;
        hero->canClimb = std::string(row.name) == "climb allowed";
        const float yaw = hero->transform()->eulerAngles().y;
        SetAxis("Mouse X", 1);
        PressJump(true);
        KeyDown(row.key);
        RunFrames(1);
        PressJump(false);
        KeyUp(row.key);
        SetAxis("Mouse X", 0);
        EXPECT_EQ(Param("Jump"), !row.ends);
        EXPECT_EQ(hero->transform()->eulerAngles().y == yaw, row.ends);
        EXPECT_EQ(hero->baseState, BaseState::Base);
        RunFrames(1);
    }
}

// Without a flight machine the fly key still launches the hero with gravity off, in Base mode.
TEST_F(HeroGroundTest, FlyKeyWithoutAFlightMachineOnlyLaunches) {
    Tap(KeyCode::Z);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(Param("Jump"));
    EXPECT_NEAR(body->velocity().y, 15, 1e-3);
    EXPECT_EQ(hero->baseState, BaseState::Base);
}

TEST_F(HeroGroundTest, ActionKeysRaiseTheirBools) {
    const struct {
        KeyCode key;
        const char* param;
    } rows[] = {{KeyCode::L, "Pull"}, {KeyCode::P, "Push"}, {KeyCode::G, "Throw"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.param);
        Tap(row.key);
        EXPECT_TRUE(Param(row.param));
    }
}

// The web throw holds root motion back for 1.5 s.
TEST_F(HeroGroundTest, ThrowPausesRootMotion) {
    PlayState("Walk");
    Tap(KeyCode::G);
    EXPECT_FALSE(probe().spiderThrow());
    const float z = hero->transform()->position().z;
    RunSeconds(1.4);
    EXPECT_NEAR(hero->transform()->position().z, z, 0.05f);
    RunSeconds(0.2);
    EXPECT_TRUE(probe().spiderThrow());
    RunSeconds(0.5);
    EXPECT_GT(hero->transform()->position().z, z + 0.5f);
}

// The first dance key plays dances 1, 2, 3 in turn and then waits 4 s; the other two have no wait.
TEST_F(HeroGroundTest, DanceKeysCycleAndTheFirstIsLockedForFourSeconds) {
    Tap(KeyCode::H);
    EXPECT_TRUE(Param("Dance"));
    EXPECT_EQ(anim->GetInteger("RandomM"), 1);
    EXPECT_TRUE(Debug::Logged("1"));
    EXPECT_EQ(HeroCtrlProbe::count(), 2);

    anim->SetBool("Dance", false);
    RunSeconds(3.5);
    Tap(KeyCode::H);
    EXPECT_FALSE(Param("Dance"));
    Tap(KeyCode::K);
    EXPECT_TRUE(Param("Dance"));
    EXPECT_EQ(anim->GetInteger("RandomM"), 3);
    Tap(KeyCode::J);
    EXPECT_EQ(anim->GetInteger("RandomM"), 2);

    RunSeconds(0.5);
    Tap(KeyCode::H);
    EXPECT_EQ(anim->GetInteger("RandomM"), 2);
    RunSeconds(4.1);
    Tap(KeyCode::H);
    EXPECT_EQ(anim->GetInteger("RandomM"), 3);
    RunSeconds(4.1);
    Tap(KeyCode::H);
    EXPECT_EQ(anim->GetInteger("RandomM"), 1);
}

// Once a one-shot's state plays, its bools are lowered; not while the machine is still in a
// transition into it.
TEST_F(HeroGroundTest, OneShotParametersClearOnceTheirStatePlays) {
    const char* all[] = {"Jump",    "Dance",   "Pull",    "Push",     "Throw",    "StandUp",  "Evade_F",
                         "Evade_B", "Evade_L", "Evade_R", "WallRunL", "WallRunR", "WallRunUp"};
    const struct {
        const char* state;
        bool hold;
        std::initializer_list<const char*> cleared;
    } rows[] = {
        {"Jumping", false, {"Jump"}},
        {"Ledge", false, {"Jump"}},
        {"Dancing", false, {"Dance"}},
        {"Acting", false, {"Pull", "Push", "Throw"}},
        {"GettingUp", false, {"StandUp"}},
        {"Evading", false, {"Evade_F", "Evade_B", "Evade_L", "Evade_R"}},
        {"WallRun.RunL", false, {"WallRunL", "WallRunR", "WallRunUp"}},
        {"Dancing", true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        PlayState(row.state);
        if (row.hold) HoldState();
        for (const char* p : all)
            anim->SetBool(p, true);
        RunFrames(1);
        for (const char* p : all) {
            const bool cleared =
                std::find(row.cleared.begin(), row.cleared.end(), std::string_view(p)) != row.cleared.end();
            EXPECT_EQ(Param(p), !cleared) << p;
        }
        if (std::string_view(row.state) == "GettingUp") {
            EXPECT_EQ(anim->GetInteger("RandomM"), 3);
        }
    }
}

// Turning is by the look axis, rotSpeed x 0.5 degrees per second per unit, on the ground and in
// the air, unless canRotate is off.
TEST_F(HeroGroundTest, LookAxisTurnsTheHeroUnlessRotationIsOff) {
    SetAxis("Mouse X", 1);
    RunSeconds(1);
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 75, 1.5f);

    HoverAt(Vector3(0, 5, 0));
    RunSeconds(1);
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 150, 3);

    hero->canRotate = false;
    RunSeconds(1);
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 150, 3);
}
