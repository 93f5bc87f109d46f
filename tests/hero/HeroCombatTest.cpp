#include <string>

#include "HeroFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace {
using P = AnimatorControllerParameterType;
using W = HeroCtrl::WeaponState;
using BaseState = HeroCtrl::BaseState;

struct TaggedState {
    const char* path;
    const char* tag;
};
// Every state the combat mode names, as one-second empty states with the tags it tests.
constexpr TaggedState kCombatStates[] = {
    {"MoveTree", "MoveTree"},
    {"MoveTreeSword", "MoveTree"},
    {"MoveTreePistol", "MoveTree"},
    {"MoveTreeRifle", "MoveTree"},
    {"SwordCombo_L.slash1", "Attack1"},
    {"SwordCombo_L.slash2", "Attack1"},
    {"SwordCombo_L.slash2.5", "Attack1"},
    {"SwordCombo_R.slash3", "Attack2"},
    {"SwordCombo_R.slash4", "Attack2"},
    {"SwordCombo_R.slash5", "Attack2"},
    {"pistol_shoot", "Shoot"},
    {"Jumping", "Jump"},
    {"Evading", "Evade"},
    {"ArmedWalk", "WalkTree"},
};
} // namespace

// The hero in the combat mode with a weapon drawn, on a machine of empty states that stay put
// until a test plays another.
class HeroCombatTest : public HeroFixture {
protected:
    static std::shared_ptr<const AnimatorController> CombatController();
    void SetUp() override {
        HeroFixture::SetUp();
        anim->SetRuntimeAnimatorController(CombatController());
        RunFrames(1);
        Arm(W::Sword);
    }
    void Arm(W w) {
        hero->weaponState = w;
        hero->baseState = BaseState::Combat;
    }
    static void Mouse(int button, bool down) { Input::Feed::MouseButton(button, down); }
    std::string State() const {
        const AnimatorStateInfo st = anim->GetCurrentAnimatorStateInfo(0);
        for (const TaggedState& s : kCombatStates)
            if (st.IsName(s.path)) return s.path;
        return st.IsName("Idle") ? "Idle" : "?";
    }
};

std::shared_ptr<const AnimatorController> HeroCombatTest::CombatController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        AddHeroParameters(*c);
        const int base = c->AddLayer("Base Layer");
        const int idle = c->AddEmptyState(base, "Idle");
        for (const TaggedState& s : kCombatStates) {
            const std::string path = s.path;
            const size_t dot = path.find('.');
            c->AddState(base, path, {}, s.tag, 1, dot == std::string::npos ? path : path.substr(dot + 1));
        }
        c->SetDefaultState(base, idle);
        return c;
    }();
    return controller;
}

struct ReleaseCase {
    const char* state;
    float time;
    bool held;
    bool staysUp;
};

// The sword chains end past 0.4 of their first two slashes with the button up (exactly 0.4 is not
// past), and at once on their last slash whatever the button.
TEST_F(HeroCombatTest, SwordChainsReleaseAtTheirThresholds) {
    const ReleaseCase cases[] = {
        {"SwordCombo_L.slash1", 0.4f, false, true},   {"SwordCombo_L.slash1", 0.41f, false, false},
        {"SwordCombo_L.slash1", 0.9f, true, true},    {"SwordCombo_L.slash2", 0.4f, false, true},
        {"SwordCombo_L.slash2", 0.41f, false, false}, {"SwordCombo_L.slash2.5", 0.0f, true, false},
        {"SwordCombo_R.slash3", 0.4f, false, true},   {"SwordCombo_R.slash3", 0.41f, false, false},
        {"SwordCombo_R.slash4", 0.41f, false, false}, {"SwordCombo_R.slash4", 0.9f, true, true},
        {"SwordCombo_R.slash5", 0.0f, true, false},
    };
    for (const ReleaseCase& c : cases) {
        const bool right = std::string(c.state).find("_R") != std::string::npos;
        const char* param = right ? "Attack2" : "Attack1";
        const int button = right ? 1 : 0;
        SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.time) +
                     (c.held ? " held" : " released"));
        Mouse(button, c.held);
        anim->Play(c.state, 0, c.time);
        anim->SetBool(param, true);
        Debug::ClearCapture();
        RunFrames(1);
        EXPECT_EQ(Param(param), c.staysUp);
        EXPECT_EQ(Debug::Logged("SwardAttack"), !c.staysUp);
        Mouse(button, false);
        RunFrames(1);
    }
}

struct PrimaryCase {
    W weapon;
    bool sprinting; // stamina draining: staima false
    const char* from;
    const char* after;
    bool attackUp;
};

// The primary button by weapon: only a sprint (stamina draining) jumps straight into the slash, the
// aim or the shot; otherwise the button just raises "Attack1" for the machine. Pressed in the
// unarmed tree, the sword's and the pistol's "Attack1" drops again in the same step.
TEST_F(HeroCombatTest, ThePrimaryButtonStartsEachWeaponsAttack) {
    const PrimaryCase cases[] = {
        {W::Sword, true, "MoveTree", "SwordCombo_L.slash1", false},
        {W::Sword, true, "Idle", "SwordCombo_L.slash1", true},
        {W::Sword, false, "Idle", "Idle", true},
        {W::Sword, true, "MoveTreeSword", "MoveTreeSword", true},
        {W::Rifle, true, "MoveTree", "MoveTreeRifle", true},
        {W::Rifle, false, "Idle", "Idle", true},
        {W::Pistol, true, "MoveTree", "pistol_shoot", false},
        {W::Pistol, true, "Idle", "pistol_shoot", true},
        {W::Pistol, true, "MoveTreePistol", "MoveTreePistol", true},
        {W::Pistol, false, "Idle", "Idle", true},
    };
    for (const PrimaryCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " weapon " + std::to_string(static_cast<int>(c.weapon)) +
                     (c.sprinting ? " sprinting" : ""));
        Arm(c.weapon);
        probe().staima() = !c.sprinting;
        anim->SetBool("Attack1", false);
        anim->SetBool("Walking", true);
        anim->Play(c.from, 0);
        Mouse(0, true);
        RunFrames(1);
        EXPECT_EQ(State(), c.after);
        EXPECT_EQ(Param("Attack1"), c.attackUp);
        EXPECT_FALSE(Param("Walking"));
        Mouse(0, false);
        RunFrames(1);
    }
}

TEST_F(HeroCombatTest, InsideAnAttackThePrimaryButtonRaisesNothing) {
    anim->Play("SwordCombo_L.slash1", 0);
    anim->SetBool("Walking", true);
    Mouse(0, true);
    RunFrames(1);
    EXPECT_FALSE(Param("Attack1"));
    EXPECT_TRUE(Param("Walking"));
}

// A pistol shot takes the press alone: the secondary button pressed with it waits; inside a state
// the primary cannot start, the secondary raises "Attack2".
TEST_F(HeroCombatTest, ThePistolShotLeavesTheSecondaryButtonForLater) {
    Arm(W::Pistol);
    anim->Play("Idle", 0);
    Mouse(0, true);
    Mouse(1, true);
    RunFrames(1);
    EXPECT_TRUE(Param("Attack1"));
    EXPECT_FALSE(Param("Attack2"));
    Mouse(0, false);
    Mouse(1, false);
    RunFrames(1);

    anim->Play("SwordCombo_L.slash1", 0);
    Mouse(0, true);
    Mouse(1, true);
    RunFrames(1);
    EXPECT_TRUE(Param("Attack2"));
}

TEST_F(HeroCombatTest, TheWeaponKeyWithNothingSelectedSkipsTheWholeStep) {
    Arm(W::None);
    anim->Play("Jumping", 0);
    anim->SetBool("Jump", true);
    Debug::ClearCapture();
    Tap(KeyCode::Q);
    EXPECT_TRUE(Debug::Logged("combatState"));
    EXPECT_TRUE(Debug::Logged("NOweapon"));
    EXPECT_FALSE(Debug::Logged("False")) << "the grounded step did not run";
    EXPECT_TRUE(Param("Jump")) << "nor did the releases";
    RunFrames(1);
    EXPECT_FALSE(Param("Jump"));
}

// Each step writes "combatState" and, on the ground, the primary button's down flag.
TEST_F(HeroCombatTest, EveryStepLogsItsDiagnostics) {
    Debug::ClearCapture();
    RunFrames(3);
    EXPECT_EQ(Debug::CountOf("combatState"), 3);
    EXPECT_EQ(Debug::CountOf("False"), 3);
    Mouse(0, true);
    RunFrames(1);
    EXPECT_EQ(Debug::CountOf("True"), 1);
}

// Armed, the gait keys test their tree by tag, not by the unarmed trees' names.
TEST_F(HeroCombatTest, GaitKeysToggleByTheTreesTag) {
    anim->Play("MoveTreeSword", 0);
    Tap(KeyCode::X);
    EXPECT_TRUE(Param("Walking"));
    anim->Play("ArmedWalk", 0);
    RunFrames(1);
    Tap(KeyCode::X);
    EXPECT_FALSE(Param("Walking"));
    Tap(KeyCode::V);
    EXPECT_TRUE(Param("Sneaking"));
    EXPECT_FALSE(Param("Walking"));
}

TEST_F(HeroCombatTest, OneShotParametersDropOnceTheirStatesPlay) {
    struct Case {
        const char* state;
        std::vector<const char*> cleared;
        W weapon;
    };
    const Case cases[] = {
        {"Jumping", {"Jump"}, W::Sword},
        {"Evading", {"Evade_F", "Evade_B", "Evade_L", "Evade_R"}, W::Sword},
        {"MoveTree", {"Attack1"}, W::Pistol},
        {"pistol_shoot", {"Attack1"}, W::Pistol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Arm(c.weapon);
        for (const char* p : c.cleared)
            anim->SetBool(p, true);
        anim->Play(c.state, 0);
        RunFrames(1);
        for (const char* p : c.cleared)
            EXPECT_FALSE(Param(p)) << p;
    }
}

// A jump in the combat mode needs no canJump and gets its lift; a jump while in a jump does nothing.
TEST_F(HeroCombatTest, TheJumpIgnoresCanJump) {
    hero->canJump = false;
    anim->Play("MoveTreeSword", 0);
    Input::Feed::ButtonSource("test", "Jump", true);
    RunFrames(1);
    Input::Feed::ButtonSource("test", "Jump", false);
    EXPECT_TRUE(Param("Jump"));
    EXPECT_GT(body->velocity().y, 3.5f);
}
