#include "HeroFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

// The hero stands at the origin facing +z with a 0.3 m capsule: the ground probes reach 0.48 m
// ahead at heights 0.6 and 1.4, the air probes 0.5 m at height 1 to either side and ahead.
class HeroWallRunTest : public HeroFixture {
protected:
    GameObject* Obstacle(float height) {
        return Box("Obstacle", Vector3(0, height / 2, 0.6f), Vector3(2, height, 0.4f));
    }
    void Remove(GameObject* g) {
        if (!g) return;
        Object::Destroy(g);
        RunFrames(1);
    }
    // Tall walls beside and ahead of a hero hanging 3 m up.
    GameObject* LeftWall() { return Box("LeftWall", Vector3(-0.65f, 20, 0), Vector3(0.5f, 40, 20)); }
    GameObject* RightWall() { return Box("RightWall", Vector3(0.65f, 20, 0), Vector3(0.5f, 40, 20)); }
    GameObject* WallAhead() { return Box("WallAhead", Vector3(0, 20, 0.65f), Vector3(4, 40, 0.5f)); }
};

TEST_F(HeroWallRunTest, GroundProbesReportLowAndHighObstaclesAndTheClimbButton) {
    const struct {
        float v;
        float height;
        bool low, high;
    } rows[] = {
        {0.49f, 3, false, false}, // too slow to look ahead
        {0.5f, 3, false, true},   // both probes hit: high only
        {0.5f, 1, true, false},   // the low probe alone
        {1, 0, false, false},     // nothing there
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        GameObject* obstacle = row.height > 0 ? Obstacle(row.height) : nullptr;
        anim->SetBool("WallLow", !row.low);
        anim->SetBool("WallHigh", !row.high);
        climbButton->SetActive(!row.high);
        SetAxis("Vertical", row.v);
        RunFrames(1);
        EXPECT_EQ(Param("WallLow"), row.low);
        EXPECT_EQ(Param("WallHigh"), row.high);
        EXPECT_EQ(climbButton->activeSelf(), row.high);
        SetAxis("Vertical", 0);
        Remove(obstacle);
    }
}

TEST_F(HeroWallRunTest, JumpingAtAnObstaclePicksAVariant) {
    Obstacle(1);
    SetAxis("Vertical", 1);
    anim->SetInteger("RandomM", 7);
    Input::Feed::ButtonSource("test", "Jump", true);
    RunFrames(1);
    const int variant = anim->GetInteger("RandomM");
    EXPECT_GE(variant, 0);
    EXPECT_LE(variant, 2);
}

// In the air next to a wall the hero is carried along it (up 3, forward |v|) or, facing a wall,
// pushed slowly into it; the left wall wins the velocity when both sides are in reach.
TEST_F(HeroWallRunTest, AirProbesCarryTheHeroAlongWalls) {
    const struct {
        const char* name;
        bool left, right, ahead;
        float v;
        Vector3 velocity;
        bool runL, runR, runUp;
    } rows[] = {
        {"left", true, false, false, 1, {0, 3, 1}, true, false, false},
        {"right at the slowest", false, true, false, 0.2f, {0, 3, 0.2f}, false, true, false},
        {"too slow", true, false, false, 0.19f, {0, 0, 0}, false, false, false},
        {"both sides", true, true, false, 1, {0, 3, 1}, true, true, false},
        {"ahead", false, false, true, 1, {0, 0, 0.5f}, false, false, true},
        {"none", false, false, false, 1, {0, 0, 0}, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* l = row.left ? LeftWall() : nullptr;
        GameObject* r = row.right ? RightWall() : nullptr;
        GameObject* f = row.ahead ? WallAhead() : nullptr;
        HoverAt(Vector3(0, 3, 0));
        SetAxis("Vertical", row.v);
        RunFrames(1);
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, row.velocity.x, 1e-3);
        EXPECT_NEAR(v.y, row.velocity.y, 1e-3);
        EXPECT_NEAR(v.z, row.velocity.z, 1e-3);
        EXPECT_EQ(Param("WallRunL"), row.runL);
        EXPECT_EQ(Param("WallRunR"), row.runR);
        EXPECT_EQ(Param("WallRunUp"), row.runUp);
        SetAxis("Vertical", 0);
        Remove(l);
        Remove(r);
        Remove(f);
        RunSeconds(3);
        anim->SetBool("WallRunL", false);
        anim->SetBool("WallRunR", false);
        anim->SetBool("WallRunUp", false);
    }
}

// A kinematic body (climbing) or a transition in progress leaves everything as it was, the bools too.
TEST_F(HeroWallRunTest, AirProbesChangeNothingWhileKinematicOrInTransition) {
    LeftWall();
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic);
        SetAxis("Vertical", 0);
        HoverAt(Vector3(0, 3, 0));
        if (kinematic) {
            body->SetIsKinematic(true);
        } else {
            PlayState("Falling");
            HoldState();
            ASSERT_TRUE(anim->IsInTransition(0));
        }
        HoverAt(Vector3(0, 3, 0));
        anim->SetBool("WallRunL", false);
        anim->SetBool("WallRunR", true);
        SetAxis("Vertical", 1);
        RunFrames(1);
        EXPECT_NEAR(body->velocity().y, 0, 1e-3);
        EXPECT_FALSE(Param("WallRunL"));
        EXPECT_TRUE(Param("WallRunR"));
        body->SetIsKinematic(false);
        PlayState("Idle");
    }
}

// A run may last a quarter of the cool-down (0.5 s); then wall running is off for 2 s and the
// bools drop.
TEST_F(HeroWallRunTest, CoolDownAllowsAShortRunThenBlocks) {
    LeftWall();
    HoverAt(Vector3(0, 3, 0));
    SetAxis("Vertical", 1);
    RunFrames(1);
    ASSERT_TRUE(Param("WallRunL"));
    PlayState("WallRun.RunL");
    RunSeconds(0.4);
    EXPECT_TRUE(hero->canWallRun);
    EXPECT_TRUE(Param("WallRunL"));
    RunSeconds(0.2);
    EXPECT_FALSE(hero->canWallRun);
    EXPECT_FALSE(Param("WallRunL"));
    RunSeconds(1.8);
    EXPECT_FALSE(hero->canWallRun);
    EXPECT_FALSE(Param("WallRunL"));
    RunSeconds(0.2);
    EXPECT_TRUE(hero->canWallRun);
}

TEST_F(HeroWallRunTest, JumpingOffAWallRaisesTheJump) {
    LeftWall();
    HoverAt(Vector3(0, 3, 0));
    SetAxis("Vertical", 1);
    Input::Feed::ButtonSource("test", "Jump", true);
    RunFrames(1);
    EXPECT_TRUE(Param("Jump"));
    EXPECT_TRUE(Param("WallRunL"));
}
