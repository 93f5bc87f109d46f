// Climbing on small fixtures: one ledge, a corner pair, a roof lip on a box, a climb wall.
#include <cmath>
#include <memory>

#include "HeroFixture.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
using P = AnimatorControllerParameterType;
using CS = HeroCtrl::ClimbState;
using BS = HeroCtrl::BaseState;

// The climb machine's contract: a hanging default, the tagged states the climb code waits on, and
// a pull-up that takes its time.
std::shared_ptr<const AnimatorController> ClimbMachine() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        for (const char* f : {"AxisX", "AxisY", "MouseX"})
            c->AddParameter(f, P::Float);
        for (const char* b : {"Grounded", "Jump", "Climb", "ClimbShort", "ClimbDown", "ClimbDownShort", "Top",
                              "Overhang", "WallClimb", "HangL", "HangR", "CornerL", "CornerR"})
            c->AddParameter(b, P::Bool);
        c->AddParameter("RandomM", P::Int);
        const int base = c->AddLayer("Base Layer");
        const int hang = c->AddEmptyState(base, "Hang");
        auto pull = std::make_shared<AnimationClip>();
        pull->length = 1.2f;
        pull->loop = false;
        const int pullUp = c->AddState(base, "PullUp", AnimatorController::ClipMotion(pull), "Top");
        c->SetDefaultState(base, hang);
        c->AddTransition(base, -1, pullUp, 0)
            .conditions.push_back({c->FindParameter("Top"), AnimatorConditionMode::If, 0});
        return c;
    }();
    return controller;
}

class HeroClimbTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        hero->animCtrl.baseC = FixtureController();
        hero->animCtrl.climb = ClimbMachine();
        RunFrames(2);
    }

    // A climb object as the city builds them: scale 1 across and up, origin on the hands' line,
    // forward into the wall; a ledge juts out below the line, a wall slab runs down behind it.
    static GameObject* Hold(const char* name, const Vector3& origin, float yaw, float length) {
        GameObject* g = GameObject::Create(name);
        g->layer = LayerMask::Climb;
        g->transform()->SetPositionAndRotation(origin, Quaternion::Euler(0, yaw, 0));
        g->transform()->SetLocalScale(Vector3(length, 1, 1));
        auto* box = g->AddComponent<BoxCollider>();
        box->SetCenter(Vector3(0, 0.1f, -0.15f));
        box->SetSize(Vector3(1, 0.2f, 0.3f));
        return g;
    }
    static GameObject* Wall(const Vector3& origin, float height) {
        GameObject* g = Hold("climbWall", origin, 0, 4);
        auto* box = g->GetComponent<BoxCollider>();
        box->SetCenter(Vector3(0, -height * 0.5f, 0.15f));
        box->SetSize(Vector3(1, height, 0.3f));
        return g;
    }

    void PressClimb(float vertical) {
        SetAxis("Vertical", vertical);
        Tap(KeyCode::E);
    }
    // Runs until the hero hangs (state Edge) or a time limit.
    bool HangWithin(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if (hero->climbState == CS::Edge) return true;
            RunFrames(1);
        }
        return hero->climbState == CS::Edge;
    }
    Vector3 LocalTo(GameObject* g) const {
        return g->transform()->InverseTransformPoint(heroObject->transform()->position());
    }
};
} // namespace

// The climb key searches up from v = 0.2 and down from -0.2, nothing in between; a ledge turned 60
// degrees or more from the hero is refused; airborne (hands at 3.12) the upward reach shrinks to 0.4.
TEST_F(HeroClimbTest, SearchByStickAndAngle) {
    struct Case {
        float v;
        float ledgeYaw;
        float ledgeHeight;
        bool airborne;
        bool grabs;
    };
    const Case cases[] = {
        {0.19f, 0, 3, false, false}, {0.2f, 0, 3, false, true}, {-0.2f, 0, 3, false, false},
        {1, 59, 3, false, true},     {1, 60, 3, false, false},  {1, 0, 4.5f, false, true},
        {1, 0, 4.5f, true, false},   {1, 0, 3.8f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v << " yaw " << c.ledgeYaw << " height " << c.ledgeHeight
                                        << (c.airborne ? " airborne" : ""));
        GameObject* ledge = Hold("climbObject", Vector3(0, c.ledgeHeight, 0.5f), c.ledgeYaw, 2);
        HoverAt(Vector3(0, c.airborne ? 1.0f : 0, 0));
        RunFrames(1);
        PressClimb(c.v);
        EXPECT_EQ(hero->baseState == BS::Climb, c.grabs);
        EXPECT_EQ(hero->climbState == CS::Climb, c.grabs);
        if (c.airborne) {
            EXPECT_FLOAT_EQ(hero->climbCheckDistance, 0.4f);
        }
        // Back on foot for the next case.
        SetAxis("Vertical", 0);
        Tap(KeyCode::Space);
        RunFrames(2);
        Object::Destroy(ledge);
        body->SetIsKinematic(false);
        heroObject->transform()->SetRotation(Quaternion::identity());
        RunFrames(2);
        ASSERT_EQ(hero->baseState, BS::Base);
    }
}

// From the grab the hero moves to hang below the ledge: hands on its line, 0.2 out from it.
TEST_F(HeroClimbTest, HangsAtTheEdgeHeightAndWallOffset) {
    GameObject* ledge = Hold("climbObject", Vector3(0, 3, 0.5f), 0, 2);
    PressClimb(1);
    RunFrames(1);
    EXPECT_TRUE(Param("ClimbShort"));
    EXPECT_TRUE(body->isKinematic());
    ASSERT_TRUE(HangWithin(3));
    EXPECT_FALSE(Param("ClimbShort"));
    SetAxis("Vertical", 0);
    RunFrames(100);
    const Vector3 local = LocalTo(ledge);
    EXPECT_NEAR(std::abs(local.y), hero->heightOffsetToEdge, 0.01f);
    EXPECT_NEAR(std::abs(local.z), hero->climbOffsetToWall, 0.01f);
    EXPECT_EQ(hero->climbState, CS::Edge);
}

// Shimmying right shows the end pose from local x 0.44 and lets go past 0.5: back on foot, falling.
TEST_F(HeroClimbTest, ShimmyToTheEndAndLetGo) {
    GameObject* ledge = Hold("climbObject", Vector3(0, 3, 0.5f), 0, 2);
    PressClimb(1);
    ASSERT_TRUE(HangWithin(3));
    SetAxis("Horizontal", 1);
    bool endPose = false;
    for (int i = 0; i < 400 && hero->baseState == BS::Climb; ++i) {
        RunFrames(1);
        if (LocalTo(ledge).x > 0.445f && hero->baseState == BS::Climb) endPose |= Param("HangR");
    }
    EXPECT_TRUE(endPose);
    EXPECT_EQ(hero->baseState, BS::Base);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GE(LocalTo(ledge).x, 0.5f);
}

// Two ledges meeting round a corner: the shimmy finds the second, turns to face it and hangs on it.
TEST_F(HeroClimbTest, CornerPairTurnsOntoTheNextFace) {
    // A 4 m box whose south face is at z = 0.5 and east face at x = 2.
    Hold("climbObject", Vector3(0, 3, 0.5f), 0, 4.6f);
    GameObject* east = Hold("climbObject", Vector3(2, 3, 2.5f), -90, 4.6f);
    PressClimb(1);
    ASSERT_TRUE(HangWithin(3));
    SetAxis("Horizontal", 1);
    bool cornered = false;
    for (int i = 0; i < 600 && !(cornered && hero->climbState == CS::Edge); ++i) {
        RunFrames(1);
        cornered |= hero->climbState == CS::Corner;
    }
    SetAxis("Horizontal", 0);
    ASSERT_TRUE(cornered);
    EXPECT_EQ(hero->climbState, CS::Edge);
    EXPECT_EQ(hero->baseState, BS::Climb);
    EXPECT_LT(Quaternion::Angle(heroObject->transform()->rotation(), east->transform()->rotation()), 0.5f);
    RunFrames(50);
    EXPECT_NEAR(std::abs(LocalTo(east).z), hero->climbOffsetToWall, 0.02f);
    EXPECT_GT(LocalTo(east).x, -0.5f);
}

// A roof lip on a box: the pull-up passes through the lips tagged "Climb", which come back once the
// hero stands on the roof, on foot again.
TEST_F(HeroClimbTest, PullUpOverTheLipOntoTheRoof) {
    Box("Building", Vector3(0, 1.5f, 2.5f), Vector3(4, 3, 4));
    GameObject* lip = Hold("climbObjectTop", Vector3(0, 3, 0.5f), 0, 4);
    lip->tag = "Climb";
    PressClimb(1);
    bool lipOff = false;
    for (int i = 0; i < 300 && hero->baseState == BS::Climb; ++i) {
        RunFrames(1);
        lipOff |= !lip->GetComponent<BoxCollider>()->enabled();
    }
    EXPECT_TRUE(lipOff);
    EXPECT_EQ(hero->baseState, BS::Base);
    RunFrames(30);
    const Vector3 at = heroObject->transform()->position();
    EXPECT_NEAR(at.y, 3, 0.1f);
    EXPECT_GT(at.z, 1.5f);
    EXPECT_TRUE(hero->Grounded());
    EXPECT_TRUE(lip->GetComponent<BoxCollider>()->enabled());
}

// A climb wall from the ground: up it on the stick and over its top onto the roof.
TEST_F(HeroClimbTest, ClimbWallToTheTop) {
    Box("Building", Vector3(0, 3, 2.8f), Vector3(4, 6, 4));
    Wall(Vector3(0, 6, 0.5f), 6);
    PressClimb(1);
    EXPECT_EQ(hero->climbState, CS::Wall);
    RunFrames(1);
    EXPECT_TRUE(Param("WallClimb"));
    for (int i = 0; i < 1500 && hero->baseState == BS::Climb; ++i)
        RunFrames(1);
    RunFrames(30);
    EXPECT_EQ(hero->baseState, BS::Base);
    EXPECT_NEAR(heroObject->transform()->position().y, 6, 0.1f);
}

// Hanging with a weapon selected, the climb key's search meets a climb wall ahead: the hero stays
// in the climb (a combat step there used to put the weapon away and drop him into the ground mode).
TEST_F(HeroClimbTest, ClimbWallSearchWithAWeaponKeepsTheClimb) {
    PlayerPrefs::SetInt("locks1", 1);
    hero->weaponState = HeroCtrl::WeaponState::Sword;
    Hold("climbObject", Vector3(0, 3, 0.5f), 0, 2);
    PressClimb(1);
    ASSERT_TRUE(HangWithin(3));
    // A climb wall right ahead of the hanging hero's chest.
    Wall(Vector3(0, 3, 0.5f), 2.5f);
    RunFrames(1);
    PressClimb(1);
    EXPECT_EQ(hero->baseState, BS::Climb);
    EXPECT_EQ(hero->weaponState, HeroCtrl::WeaponState::Sword);
    EXPECT_TRUE(body->isKinematic());
    RunFrames(5);
    EXPECT_EQ(hero->baseState, BS::Climb);
}

// The climb key in the tick the climb ends: a hold in reach keeps him climbing; none, he is on foot
// with physics. Never frozen kinematic on foot. (The search runs after the exit, so with the reach
// of an airborne hero on foot: 0.4.)
TEST_F(HeroClimbTest, SearchInTheTickThatEndsTheClimb) {
    for (const bool holdAbove : {true, false}) {
        SCOPED_TRACE(holdAbove ? "hold above" : "nothing above");
        GameObject* ledge = Hold("climbObject", Vector3(0, 3, 0.5f), 0, 2);
        GameObject* above = holdAbove ? Hold("climbObject", Vector3(0, 3.6f, 0.5f), 0, 2) : nullptr;
        PressClimb(1);
        ASSERT_TRUE(HangWithin(3));
        SetAxis("Vertical", 0);
        Tap(KeyCode::Space);
        ASSERT_EQ(hero->climbState, CS::None);
        PressClimb(1);
        EXPECT_EQ(hero->baseState == BS::Climb, holdAbove);
        EXPECT_EQ(body->isKinematic(), holdAbove);
        Object::Destroy(ledge);
        if (above) Object::Destroy(above);
        SetAxis("Vertical", 0);
        Tap(KeyCode::Space);
        RunFrames(60);
        body->SetIsKinematic(false);
    }
}

// The climbed ledge is destroyed under the hanging hero: he lets go, turned as he was.
TEST_F(HeroClimbTest, ClimbedObjectGoneKeepsTheRotation) {
    GameObject* ledge = Hold("climbObject", Vector3(0, 3, 0.5f), 0, 2);
    PressClimb(1);
    ASSERT_TRUE(HangWithin(3));
    heroObject->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    Object::Destroy(ledge);
    RunFrames(3);
    EXPECT_EQ(hero->baseState, BS::Base);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(heroObject->transform()->eulerAngles().y, 30, 0.01f);
}

// The distance correction: nothing within the same hundredth, fast when far, slow when near,
// always fast when too close.
TEST_F(HeroClimbTest, MatchPRates) {
    struct Case {
        float dist;
        float expectedMove;
    };
    const float step = hero->climbSpeed * 0.02f;
    const Case cases[] = {
        {0.199f, 0},
        {0.35f, step * 2 * 2},
        {0.25f, step / (2 / 1.5f)},
        {0.1f, -step * 2 * 2},
    };
    Time::EnterStep();
    for (const Case& c : cases) {
        const Vector3 before = heroObject->transform()->position();
        hero->MatchP(c.dist, 0.2f, Vector3::forward(), Vector3::back());
        EXPECT_NEAR(heroObject->transform()->position().z - before.z, c.expectedMove, 1e-5f) << c.dist;
    }
    Time::LeaveStep();
}
