// Swimming in a pool with a solid bed, and flying, on the fixture's flat ground.
#include <cmath>

#include "HeroFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace {
using BS = HeroCtrl::BaseState;
// The pool's water surface, its bed `depth` below; twice 1.6, so that a depth of exactly 1.6 is one.
constexpr float kSurface = 3.2f;

class HeroSwimFlyTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        hero->animCtrl.baseC = hero->animCtrl.swim = hero->animCtrl.fly = FixtureController();
        // As in the game, the water volumes are no ground.
        hero->groundLayers = hero->groundLayers1 = ~LayerMask::Bit(LayerMask::Water);
        RunFrames(2);
    }

    // A water volume over a solid bed, away from the fixture's ground.
    void Pool(float depth) {
        Box("Bed", Vector3(20, kSurface - depth - 0.5f, 0), Vector3(10, 1, 10));
        GameObject* water = Box("WaterTrigger", Vector3(20, kSurface - depth * 0.5f, 0),
                                Vector3(10, depth, 10), LayerMask::Water);
        water->GetComponent<BoxCollider>()->SetIsTrigger(true);
        body->SetPosition(Vector3(20, kSurface - 1, 0));
        RunFrames(2);
        ASSERT_EQ(hero->baseState, BS::Swim);
    }
    // At rest at `depth` below the surface.
    void HoldAt(float depth) {
        body->SetVelocity(Vector3::zero());
        body->SetPosition(Vector3(20, kSurface - depth, 0));
    }
    void LookPitch(float degrees) { camera->transform()->SetRotation(Quaternion::Euler(degrees, 0, 0)); }
};
} // namespace

// Without input the hero settles 1.6 below the surface: sinking when shallower, rising when deeper;
// exactly 1.6 is not deeper.
TEST_F(HeroSwimFlyTest, BuoyancyByDepth) {
    Pool(kSurface);
    struct Case {
        float depth;
        float sign;
    };
    for (const Case c : {Case{1.0f, -1}, Case{2.0f, 1}, Case{1.6f, -1}}) {
        HoldAt(c.depth);
        RunFrames(1);
        EXPECT_NEAR(body->velocity().y, c.sign * 2 * 2 * 0.02f, 0.02f) << c.depth;
    }
}

// With the stick: deep he swims along the camera's view; at the surface he swims forward (drawn
// toward the stroke while he sinks back to his depth), never backward.
TEST_F(HeroSwimFlyTest, StrokesDeepAndAtTheSurface) {
    Pool(kSurface);
    LookPitch(30);
    SetAxis("Vertical", 1);
    HoldAt(2.5f);
    RunFrames(1);
    // The water's drag takes its share in the step.
    const Vector3 view = camera->transform()->forward();
    EXPECT_LT(Vector3::Angle(body->velocity(), view), 0.5f);
    EXPECT_NEAR(body->velocity().magnitude(), hero->swimSpeed / (1 + hero->waterDrag * 0.02f), 0.01f);

    HoldAt(0.5f);
    const float startZ = body->position().z;
    RunFrames(10);
    EXPECT_GT(body->velocity().z, 0.5f);
    EXPECT_GT(body->position().z, startZ);
    EXPECT_LT(body->velocity().y, 0.0f);
}

// Standing on the bed of shallow water he walks along his own facing at swim speed.
TEST_F(HeroSwimFlyTest, BottomWalkInShallowWater) {
    Pool(1.2f);
    LookPitch(40);
    RunFrames(60);
    ASSERT_TRUE(hero->Grounded());
    SetAxis("Vertical", 1);
    RunFrames(2);
    EXPECT_NEAR(body->velocity().z, hero->swimSpeed / (1 + hero->waterDrag * 0.02f), 0.01f);
    EXPECT_NEAR(body->velocity().x, 0, 0.01f);
}

// In flight, moving along the ground launches him after 0.6 s at about 13 to 14 m/s upward; in the
// air he flies along the camera's view.
TEST_F(HeroSwimFlyTest, FlightTakeOffAndCourse) {
    Tap(KeyCode::Z);
    ASSERT_EQ(hero->baseState, BS::Fly);
    HoverAt(Vector3(0, 0, 0));
    SetAxis("Vertical", 1);
    float launch = 0;
    for (int i = 0; i < 40 && launch == 0; ++i) {
        RunFrames(1);
        if (body->velocity().y > 5) launch = body->velocity().y;
    }
    EXPECT_GT(launch, 13);
    EXPECT_LT(launch, 14.5f);
    EXPECT_FLOAT_EQ(probe().groundTime(), 0);
    LookPitch(-20);
    RunFrames(20);
    ASSERT_FALSE(hero->Grounded());
    EXPECT_NEAR((body->velocity() - camera->transform()->forward() * hero->flySpeed).magnitude(), 0, 0.3f);
}

// The dive tilt pitches the hips about the hero's right axis by the tilt angle, and a frame that
// brought no fresh pose does not tilt the tilted hips again.
TEST_F(HeroSwimFlyTest, DiveTiltPitchesTheHipsOncePerPose) {
    GameObject* hips = GameObject::Create("mixamorig:Hips", heroObject);
    hips->transform()->SetLocalPosition(Vector3(0, 1, 0));
    hero->rootB = hips->transform();
    Pool(kSurface);
    LookPitch(45);
    RunFrames(400);
    const float tilt = Vector3::Angle(hips->transform()->up(), heroObject->transform()->up());
    // Camera forward 135 degrees from the hero's up: the tilt settles toward 45.
    EXPECT_NEAR(tilt, 45, 1);
    EXPECT_NEAR(Vector3::Angle(hips->transform()->right(), heroObject->transform()->right()), 0, 0.5f);
    EXPECT_GT(Vector3::Dot(hips->transform()->up(), heroObject->transform()->forward()), 0.5f);
}
