#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "adversaries/AICharacterControl.h"
#include "content/level1/HeroRig.h"
#include "content/level1/Level1Streets.h"
#include "hero/HeroCtrl.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
// The wall's near face; the hero's capsule (0.3 m) touches it standing at z 0.2.
constexpr float kWallFace = 0.5f;
constexpr float kWallThickness = 0.1f;
const Vector3 kHeroStart{0, 0, kWallFace - HeroRig::kCapsuleRadius};
// A passer-by's capsule (0.28 m) and the hero's meet this far apart.
constexpr float kTouching = 0.28f + HeroRig::kCapsuleRadius;
} // namespace

// A thin wall across open pavement, the hero of the game's rig standing against it facing it, and
// something coming at his back from the open side: a passer-by of the street's build walking at
// him, or a body pressed into him.
class HeroCrowdPushTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope;
        Box("Pavement", {0, -0.5f, 0}, {40, 1, 40});
        Box("ThinWall", {0, 1.5f, kWallFace + kWallThickness / 2}, {8, 3, kWallThickness});
        NavMesh::Bake();
        GameObject* camera = GameObject::Create("CameraRig");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition({0, 1.6f, -4});
        hero = HeroRig::Build(kHeroStart, 0);
    }
    // One of the street's people, steered by the test rather than wandering.
    AICharacterControl* PasserBy(const Vector3& at) {
        AICharacterControl* person = Level1Streets::BuildPedestrian(at, 0, 1);
        RunFrames(2);
        person->SetEnabled(false);
        return person;
    }
    static void SetAxis(const char* axis, float value) { Input::Feed::SetAxisSource("test", axis, value); }
    Vector3 heroAt() const { return hero->transform()->position(); }
    // Still on his own side of the wall, his capsule at most a skin into it.
    void ExpectOnHisSide() const {
        EXPECT_LT(heroAt().z + HeroRig::kCapsuleRadius, kWallFace + 0.05f) << "through the wall";
    }

    HeroCtrl* hero = nullptr;
};

// The person stops at his side and never shoves him: neither along the wall nor, pressed between
// the two, through it.
TEST_F(HeroCrowdPushTest, APasserByWalkingAtHimLeavesHimWhereHeStands) {
    for (bool walkingIntoTheWall : {false, true}) {
        SCOPED_TRACE(walkingIntoTheWall ? "walking into the wall" : "standing");
        TearDown();
        SetUp();
        AICharacterControl* person = PasserBy({0, 0, -6});
        if (walkingIntoTheWall) SetAxis("Vertical", 1);
        float nearest = Mathf::Infinity;
        for (int frame = 0; frame < 400; ++frame) {
            person->agent()->SetDestination(kHeroStart);
            RunFrames(1);
            nearest = Mathf::Min(nearest, Vector3::Distance(person->transform()->position(), heroAt()));
        }
        ExpectOnHisSide();
        EXPECT_LT(Vector3::Distance(heroAt(), kHeroStart), 0.02f) << "shoved";
        EXPECT_GT(nearest, kTouching) << "walked into him";
        SetAxis("Vertical", 0);
    }
}

// Out in the open, one whose way leads through him walks round him and on.
TEST_F(HeroCrowdPushTest, APasserByWhoseWayLeadsThroughHimWalksRoundHim) {
    const Vector3 standing{0, 0, -5};
    hero->transform()->SetPosition(standing);
    Physics::SyncTransforms();
    const Vector3 goal{0, 0, -1};
    AICharacterControl* person = PasserBy({0.05f, 0, -10});
    person->agent()->SetDestination(goal);
    float nearest = Mathf::Infinity;
    for (int frame = 0; frame < 500; ++frame) {
        RunFrames(1);
        nearest = Mathf::Min(nearest, Vector3::Distance(person->transform()->position(), heroAt()));
    }
    EXPECT_LT(Vector3::Distance(person->transform()->position(), goal), 0.5f) << "held up";
    EXPECT_GT(nearest, kTouching) << "walked into him";
    EXPECT_LT(Vector3::Distance(heroAt(), standing), 0.02f) << "shoved";
}

// Whatever presses him a little into the wall, walking on into it does not take him through.
TEST_F(HeroCrowdPushTest, PressedIntoTheWallHeDoesNotWalkThroughIt) {
    GameObject* pusher = GameObject::Create("Pusher");
    pusher->transform()->SetPosition({0, 0.9f, kHeroStart.z - 1.0f});
    pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = pusher->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    RunFrames(5);
    SetAxis("Vertical", 1);
    for (int frame = 0; frame < 150; ++frame) {
        // Up to his back at a walk, then leaning on him.
        const Vector3 at = pusher->transform()->position();
        pusher->transform()->SetPosition(at + Vector3(0, 0, frame < 20 ? 0.02f : 0.002f));
        RunFrames(1);
    }
    ExpectOnHisSide();
    SetAxis("Vertical", 0);
}
