#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"
#include "adversaries/AICharacterControl.h"
#include "content/adversaries/EnemyRig.h"
#include "content/level1/CarPrefabs.h"
#include "content/level1/HeroRig.h"
#include "content/level1/Level1Streets.h"
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
using Build = std::function<void(const Vector3& at)>;

// What stands in front of (or beside) the hero, its nearest face about 0.3 m from his centre.
struct Obstacle {
    const char* name;
    Build build;
    bool wall;
};

void Wall(const Vector3& at, int layer) {
    GameObject* g = GameObject::Create("Wall");
    g->layer = layer;
    g->transform()->SetPosition(at + Vector3(0, 1.5f, 0));
    g->AddComponent<BoxCollider>()->SetSize({0.4f, 3, 0.4f});
}

const Obstacle kObstacles[] = {
    {"a building's wall", [](const Vector3& at) { Wall(at, LayerMask::Default); }, true},
    {"a climb wall", [](const Vector3& at) { Wall(at, LayerMask::Climb); }, true},
    {"a pedestrian", [](const Vector3& at) { Level1Streets::BuildPedestrian(at, 180, 2); }, false},
    {"a gunman", [](const Vector3& at) { EnemyRig::Build("Gunman", "Police", at, 180, EnemyRig::Look{}); },
     false},
    // Side on: its flank, the width of a car, faces the hero.
    {"a car",
     [](const Vector3& at) {
         Instantiate(CarPrefabs::Saloon(), at + Vector3(0, 0.6f, (CarPrefabs::kWidth - 0.4f) / 2),
                     Quaternion::Euler(0, 90, 0));
     },
     false},
};
} // namespace

// The hero of the game's rig facing +z on open ground, with a climb button, and one obstacle
// just in reach of his wall probes: what is a wall offers a climb and carries a wall run, people
// and cars offer neither (the hero still bumps into them and stands on cars).
class HeroWallProbeTest : public EngineFixture {
protected:
    void Build(const Obstacle& obstacle, const Vector3& at) {
        ConstructionScope scope;
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* camera = GameObject::Create("CameraRig");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition({0, 1.6f, -4});
        hero = HeroRig::Build(Vector3(0, 0, 0), 0);
        climbButton = GameObject::Create("ClimbButton");
        hero->climbButton = climbButton;
        anim = hero->GetComponent<Animator>();
        body = hero->GetComponent<Rigidbody>();
        obstacle.build(at);
    }
    static void SetAxis(const char* axis, float value) { Input::Feed::SetAxisSource("test", axis, value); }

    HeroCtrl* hero = nullptr;
    GameObject* climbButton = nullptr;
    Animator* anim = nullptr;
    Rigidbody* body = nullptr;
};

// Walking at it: a wall reports "WallHigh" and shows the climb button, and jumping then climbs
// over it; at a person or a car the hero sees nothing to climb and jumps on the spot.
TEST_F(HeroWallProbeTest, OnlyAWallAheadOffersAClimb) {
    for (const Obstacle& obstacle : kObstacles) {
        SCOPED_TRACE(obstacle.name);
        TearDown();
        SetUp();
        Build(obstacle, {0, 0, 0.5f});
        RunFrames(5);
        SetAxis("Vertical", 1);
        RunFrames(15);
        EXPECT_EQ(anim->GetBool("WallHigh"), obstacle.wall);
        EXPECT_FALSE(anim->GetBool("WallLow"));
        EXPECT_EQ(climbButton->activeSelf(), obstacle.wall);
        Input::Feed::ButtonSource("test", "Jump", true);
        RunFrames(1);
        Input::Feed::ButtonSource("test", "Jump", false);
        RunFrames(10);
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).IsName("HighWall.ClimbOver0") ||
                      anim->GetCurrentAnimatorStateInfo(0).IsName("HighWall.ClimbOver1") ||
                      anim->GetCurrentAnimatorStateInfo(0).IsName("HighWall.ClimbOver2"),
                  obstacle.wall);
        SetAxis("Vertical", 0);
    }
}

// In the air beside it: a wall on his left carries him along it; a person there does not.
TEST_F(HeroWallProbeTest, OnlyAWallBesideCarriesAWallRun) {
    for (const Obstacle& obstacle : kObstacles) {
        SCOPED_TRACE(obstacle.name);
        TearDown();
        SetUp();
        Build(obstacle, {-0.5f, 0, 0});
        RunFrames(5);
        body->SetUseGravity(false);
        body->SetVelocity(Vector3::zero());
        body->SetPosition({0, 0.6f, 0});
        SetAxis("Vertical", 1);
        RunFrames(1);
        EXPECT_EQ(anim->GetBool("WallRunL"), obstacle.wall);
        EXPECT_EQ(body->velocity().y > 1, obstacle.wall);
        SetAxis("Vertical", 0);
    }
}
