#include <string>
#include <vector>

#include "HeroFixture.h"
#include "content/level1/HeroRig.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace {
// Sums the root motion the machine gives, without applying it.
class RootMotionMeter : public Behaviour {
public:
    Vector3 travelled;
    void OnAnimatorMove() override { travelled += GetComponent<Animator>()->deltaPosition(); }
};
} // namespace

// Every state, tag and parameter the controller names is in the ground machine.
TEST(BaseMachineAssetTest, HoldsWhatTheControllerNames) {
    auto c = HeroRig::BaseController();
    ASSERT_TRUE(c);
    for (const char* state : {"MoveTree",
                              "WalkTree.TreeW",
                              "SprintTree.TreeS",
                              "SneakTree.TreeSn",
                              "WallRun.RunL",
                              "WallRun.RunR",
                              "WallRun.RunUp",
                              "PunchCombo.Punch1",
                              "PunchCombo.Punch2",
                              "KickCombo.Kick1",
                              "KickCombo.Kick2",
                              "RopeForward",
                              "MoveTreeSword",
                              "MoveTreeRifle",
                              "MoveTreePistol",
                              "SwordCombo_L.slash1",
                              "SwordCombo_L.slash2",
                              "SwordCombo_L.slash2.5",
                              "SwordCombo_R.slash3",
                              "SwordCombo_R.slash4",
                              "SwordCombo_R.slash5",
                              "slash1",
                              "pistol_shoot"})
        EXPECT_GE(c->FindState(0, state), 0) << state;
    for (const char* tag : {"MoveTree", "Fall", "Jump", "Land", "LedgeJump", "Dance", "Action", "StandUp",
                            "Evade", "WallRun", "Attack1", "Attack2", "Shoot"}) {
        bool found = false;
        for (const auto& s : c->layers()[0].states)
            found = found || s.tag == tag;
        EXPECT_TRUE(found) << tag;
    }
    for (const char* p :
         {"AxisX",      "AxisY",     "MouseX",         "Grounded", "WaterLevel", "Jump",      "CanLand",
          "Balancing",  "Walking",   "Sprinting",      "Sneaking", "Evade_F",    "Evade_B",   "Evade_L",
          "Evade_R",    "WallLow",   "WallHigh",       "WallRunL", "WallRunR",   "WallRunUp", "Climb",
          "ClimbShort", "ClimbDown", "ClimbDownShort", "Top",      "Overhang",   "WallClimb", "HangL",
          "HangR",      "CornerL",   "CornerR",        "StandUp",  "RandomM",    "Pull",      "Push",
          "Dance",      "Throw",     "Attack1",        "Attack2",  "Sword",      "Pistol",    "Rifle"})
        EXPECT_GE(c->FindParameter(p), 0) << p;
    EXPECT_EQ(c->layerCount(), 3);
    EXPECT_TRUE(c->layers()[1].ikPass);
    EXPECT_TRUE(c->layers()[2].ikPass);
}

class BaseMachineTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        anim->SetRuntimeAnimatorController(HeroRig::BaseController());
    }
    std::string Tag() const {
        const AnimatorStateInfo st = anim->GetCurrentAnimatorStateInfo(0);
        for (const char* tag : {"MoveTree", "Fall", "Jump", "Land", "LedgeJump", "WallRun", "Evade", "Dance"})
            if (st.IsTag(tag)) return tag;
        return "";
    }
};

// Forward speeds of the gait trees at full stick, before playback speed and moveSpeed.
TEST_F(BaseMachineTest, GaitTreesMoveAtBelievableSpeeds) {
    hero->SetEnabled(false);
    auto* meter = heroObject->AddComponent<RootMotionMeter>();
    const struct {
        const char* gait;
        float speed;
    } rows[] = {{nullptr, 4.0f}, {"Walking", 1.5f}, {"Sprinting", 7.0f}, {"Sneaking", 1.1f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gait ? row.gait : "run");
        anim->SetRuntimeAnimatorController(HeroRig::BaseController());
        anim->SetSpeed(1);
        anim->SetFloat("AxisY", 1);
        if (row.gait) anim->SetBool(row.gait, true);
        RunSeconds(1);
        meter->travelled = Vector3::zero();
        RunSeconds(2);
        EXPECT_NEAR(meter->travelled.z / 2, row.speed, 0.05f);
        EXPECT_NEAR(meter->travelled.x, 0, 0.05f);
    }
}

// Walking off a ledge: after the short air time that re-arms landing, the machine enters the
// state tagged "Fall" by itself, and lands on touching down.
TEST_F(BaseMachineTest, FallIsEnteredWhenAirborneLongEnough) {
    HoverAt(Vector3(0, 8, 0));
    RunSeconds(0.1);
    EXPECT_EQ(Tag(), "MoveTree");
    RunSeconds(0.4);
    EXPECT_EQ(Tag(), "Fall");
    HoverAt(Vector3::zero());
    RunSeconds(0.2);
    EXPECT_EQ(Tag(), "Land");
    RunSeconds(0.8);
    EXPECT_EQ(Tag(), "MoveTree");
}

// A standing jump rises, lands and returns to the move tree without passing through the fall.
TEST_F(BaseMachineTest, StandingJumpLandsWithoutFalling) {
    RunFrames(5);
    Input::Feed::ButtonSource("test", "Jump", true);
    RunFrames(1);
    Input::Feed::ButtonSource("test", "Jump", false);
    bool jumped = false, landed = false, fell = false;
    for (int i = 0; i < 100; ++i) {
        RunFrames(1);
        const std::string tag = Tag();
        jumped = jumped || tag == "Jump";
        landed = landed || tag == "Land";
        fell = fell || tag == "Fall";
    }
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(fell);
    EXPECT_EQ(Tag(), "MoveTree");
    EXPECT_TRUE(hero->Grounded());
}

// Armed, the machine walks the whole left sword chain while the primary button is held, ends it on
// the last slash and returns to the sword's tree; the weapon's bool leads in and out of the tree.
TEST_F(BaseMachineTest, HoldingThePrimaryButtonSlashesTheWholeLeftChain) {
    hero->weaponState = HeroCtrl::WeaponState::Sword;
    hero->baseState = HeroCtrl::BaseState::Combat;
    anim->SetBool("Sword", true);
    RunSeconds(0.5);
    ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("MoveTreeSword"));
    std::vector<std::string> seen;
    Input::Feed::MouseButton(0, true);
    for (int i = 0; i < 150; ++i) {
        RunFrames(1);
        const AnimatorStateInfo st = anim->GetCurrentAnimatorStateInfo(0);
        for (const char* s : {"slash1", "slash2", "slash2.5", "MoveTreeSword"})
            if (st.IsName(s) && (seen.empty() || seen.back() != s)) seen.push_back(s);
    }
    Input::Feed::MouseButton(0, false);
    const std::vector<std::string> chain = {"MoveTreeSword", "slash1", "slash2", "slash2.5", "MoveTreeSword"};
    ASSERT_GE(seen.size(), chain.size());
    seen.resize(chain.size());
    EXPECT_EQ(seen, chain);
    anim->SetBool("Sword", false);
    RunSeconds(0.6);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("MoveTree"));
}

// With a weapon drawn each gait has a tree of its own, tagged as the unarmed one, which the combat
// mode's gait keys test; dropping the gait returns to the weapon's tree, holstering to the unarmed.
TEST_F(BaseMachineTest, ArmedGaitsHaveTreesTaggedLikeTheUnarmedOnes) {
    const struct {
        const char* weapon;
        const char* tree;
    } weapons[] = {{"Sword", "MoveTreeSword"}, {"Pistol", "MoveTreePistol"}, {"Rifle", "MoveTreeRifle"}};
    const struct {
        const char* gait;
        const char* tag;
    } gaits[] = {{"Walking", "WalkTree"}, {"Sprinting", "SprintTree"}, {"Sneaking", "SneakTree"}};
    hero->SetEnabled(false);
    for (const auto& w : weapons) {
        for (const auto& g : gaits) {
            SCOPED_TRACE(std::string(w.weapon) + " " + g.gait);
            anim->SetRuntimeAnimatorController(HeroRig::BaseController());
            anim->SetBool(w.weapon, true);
            RunSeconds(0.5);
            ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName(w.tree));
            anim->SetBool(g.gait, true);
            RunSeconds(0.5);
            EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag(g.tag));
            anim->SetBool(g.gait, false);
            RunSeconds(0.5);
            EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName(w.tree));
            anim->SetBool(g.gait, true);
            RunSeconds(0.5);
            anim->SetBool(w.weapon, false);
            RunSeconds(0.6);
            EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("MoveTree"));
            anim->SetBool(g.gait, false);
        }
    }
}
