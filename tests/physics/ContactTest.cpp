#include <algorithm>

#include "ContactLog.h"
#include "PhysicsFixture.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include <btBulletDynamicsCommon.h>

namespace {
using Lines = std::vector<std::string>;

// A static trigger volume "Zone" at the origin and a kinematic ball "Ball" that the test moves.
class TriggerTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
        zone->GetComponent<Collider>()->SetIsTrigger(true);
        zoneLog = zone->AddComponent<ContactLog>();
        ball = Sphere("Ball", {5, 0, 0}, 0.5f);
        Body(ball, false)->SetIsKinematic(true);
        ballLog = ball->AddComponent<ContactLog>();
    }
    void MoveBall(const Vector3& p, int frames = 3) {
        ball->transform()->SetPosition(p);
        RunFrames(frames);
    }

    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    ContactLog* zoneLog = nullptr;
    ContactLog* ballLog = nullptr;
};
} // namespace

TEST_F(TriggerTest, EnterOnceAndExitOnceOnBothSides) {
    RunFrames(2);
    MoveBall({0.5f, 0, 0});
    MoveBall({-0.5f, 0, 0});
    EXPECT_EQ(zoneLog->lines, Lines{"enter Ball"});
    EXPECT_EQ(ballLog->lines, Lines{"enter Zone"});
    MoveBall({5, 0, 0});
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->lines, (Lines{"enter Zone", "exit Zone"}));
}

TEST_F(TriggerTest, ReportedOneStepAfterArrivingAndNeverPushes) {
    ball->GetComponent<Rigidbody>()->SetIsKinematic(false);
    ball->transform()->SetPosition({0, 3, 0});
    RunFrames(1);
    ball->GetComponent<Rigidbody>()->SetVelocity({0, -20, 0});
    // 0.4 units per step: the ball's bottom (2.5) passes the zone's top (1) in the fourth step;
    // contacts are found from the poses a step starts with, so the fifth reports it.
    RunFrames(4);
    EXPECT_TRUE(zoneLog->lines.empty());
    RunFrames(1);
    EXPECT_EQ(zoneLog->lines, Lines{"enter Ball"});
    RunFrames(3);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -20, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().y, 3 - 0.4f * 8, 1e-4f);
}

TEST_F(TriggerTest, NeedsABodyOnEitherSide) {
    ball->GetComponent<Rigidbody>()->SetIsKinematic(false);
    Object::Destroy(ball->GetComponent<Rigidbody>());
    RunFrames(1);
    MoveBall({0, 0, 0});
    EXPECT_TRUE(zoneLog->lines.empty());
    // A body on the trigger's side is as good.
    Body(zone, false)->SetIsKinematic(true);
    RunFrames(2);
    EXPECT_EQ(zoneLog->lines, Lines{"enter Ball"});
    EXPECT_EQ(ballLog->lines, Lines{"enter Zone"});
}

TEST_F(TriggerTest, DisabledBehavioursAreToldInactiveObjectsAreNot) {
    zoneLog->SetEnabled(false);
    MoveBall({0, 0, 0});
    EXPECT_EQ(zoneLog->lines, Lines{"enter Ball"});
    ball->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->lines, Lines{"enter Zone"});
    ball->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(ballLog->lines, (Lines{"enter Zone", "enter Zone"}));
}

TEST_F(TriggerTest, DisablingTheColliderEndsThePairForBothSides) {
    MoveBall({0, 0, 0});
    ASSERT_EQ(zoneLog->lines, Lines{"enter Ball"});
    ball->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "exit Ball"})) << "at once";
    EXPECT_EQ(ballLog->lines, (Lines{"enter Zone", "exit Zone"}));
    RunFrames(2);
    EXPECT_EQ(zoneLog->lines.size(), 2u);
    ball->GetComponent<Collider>()->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "exit Ball", "enter Ball"}));
}

TEST_F(TriggerTest, DestroyingAnObjectEndsItsPairs) {
    MoveBall({0, 0, 0});
    Object::Destroy(ball);
    RunFrames(1);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "exit Ball"}));
    RunFrames(2);
    EXPECT_EQ(zoneLog->lines.size(), 2u);
    // And the other way round: the ball's side is told when the zone goes.
    GameObject* other = Sphere("Other", {0, 0, 0}, 0.5f);
    Body(other, false)->SetIsKinematic(true);
    auto* otherLog = other->AddComponent<ContactLog>();
    RunFrames(2);
    Object::Destroy(zone);
    RunFrames(1);
    EXPECT_EQ(otherLog->lines, (Lines{"enter Zone", "exit Zone"}));
}

TEST_F(TriggerTest, RemovingTheOnlyBodyEndsThePair) {
    MoveBall({0, 0, 0});
    Object::Destroy(ball->GetComponent<Rigidbody>());
    RunFrames(2);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "exit Ball"}));
}

TEST_F(TriggerTest, AnUnloadedSceneSendsNothing) {
    SceneManager::Register("Next", 0, [](Scene&) {});
    GameObject::DontDestroyOnLoad(zone);
    MoveBall({0, 0, 0});
    ASSERT_TRUE(SceneManager::LoadNow("Next"));
    RunFrames(3);
    EXPECT_EQ(zoneLog->lines, Lines{"enter Ball"}) << "the ball left with its scene, unannounced";
    // The zone works on in the next scene.
    GameObject* other = Sphere("Other", {0, 0, 0}, 0.5f);
    Body(other, false)->SetIsKinematic(true);
    RunFrames(2);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "enter Other"}));
}

TEST_F(TriggerTest, AHandlerMayDisableTheOtherSide) {
    // The zone switches the ball's collider off as it enters; the ball hears enter, then exit.
    struct Switcher : ContactLog {
        void OnTriggerEnter(Collider& other) override {
            ContactLog::OnTriggerEnter(other);
            other.SetEnabled(false);
        }
    };
    zone->AddComponent<Switcher>();
    MoveBall({0, 0, 0});
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->lines, Lines{"exit Zone"}) << "the pair ended before the ball's turn";
}

TEST_F(TriggerTest, ChildCollidersReportToTheirObjectAndTheBody) {
    Object::Destroy(ball->GetComponent<Collider>());
    GameObject* hand = Sphere("Hand", {5, 0, 0}, 0.3f, ball);
    auto* handLog = hand->AddComponent<ContactLog>();
    RunFrames(1);
    EXPECT_EQ(hand->GetComponent<Collider>()->attachedRigidbody(), ball->GetComponent<Rigidbody>());
    MoveBall({0.2f, 0, 0});
    EXPECT_EQ(zoneLog->lines, Lines{"enter Hand"});
    EXPECT_EQ(handLog->lines, Lines{"enter Zone"});
    EXPECT_EQ(ballLog->lines, Lines{"enter Zone"});
}

// A crate that falls asleep inside the zone stays inside while it sleeps, and leaves once moved out.
TEST_F(TriggerTest, ABodyAsleepInsideStaysInside) {
    Box("Ground", {0, -1.5f, 0}, {20, 1, 20});
    GameObject* crate = Box("Crate", {0, -0.4f, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody* body = Body(crate);
    auto* crateLog = crate->AddComponent<ContactLog>();
    RunSeconds(4);
    ASSERT_TRUE(body->IsSleeping());
    RunSeconds(1);
    EXPECT_EQ(crateLog->lines, (Lines{"enter Zone", "hit Ground"}));
    EXPECT_EQ(zoneLog->lines, Lines{"enter Crate"});
    crate->transform()->SetPosition({6, -0.75f, 0});
    RunFrames(3);
    EXPECT_EQ(crateLog->lines, (Lines{"enter Zone", "hit Ground", "exit Zone"}));
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Crate", "exit Crate"}));
}

TEST_F(TriggerTest, IgnoredLayersEndAndRefuseOverlaps) {
    ball->layer = LayerMask::Ragdoll;
    zone->layer = LayerMask::Climb;
    MoveBall({0, 0, 0});
    ASSERT_EQ(zoneLog->lines, Lines{"enter Ball"});
    Physics::IgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Climb);
    RunFrames(2);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "exit Ball"}));
    Physics::IgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Climb, false);
    RunFrames(2);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ball", "exit Ball", "enter Ball"}));
}

namespace {
// A box dropped onto static ground.
class CollisionTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        groundLog = ground->AddComponent<ContactLog>();
        crate = Box("Crate", {0, 1.5f, 0}, {1, 1, 1});
        body = Body(crate);
        crateLog = crate->AddComponent<ContactLog>();
    }
    GameObject* ground = nullptr;
    GameObject* crate = nullptr;
    Rigidbody* body = nullptr;
    ContactLog* groundLog = nullptr;
    ContactLog* crateLog = nullptr;
};
} // namespace

TEST_F(CollisionTest, LandingIsReportedOnceToBothSides) {
    RunSeconds(2);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(crateLog->lines, Lines{"hit Ground"});
    EXPECT_EQ(groundLog->lines, Lines{"hit Crate"});
    const Collision& c = crateLog->last;
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.transform, ground->transform());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "from the ground toward the crate";
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_EQ(p.thisCollider, crate->GetComponent<Collider>());
    }
    // Fallen one unit: about 4.4 units per second at impact, the ground rising toward the crate.
    EXPECT_NEAR(c.relativeVelocity.y, 4.4f, 0.3f);
    EXPECT_EQ(groundLog->last.rigidbody, body);
    EXPECT_NEAR(groundLog->last.relativeVelocity.y, -4.4f, 0.3f);
}

// Asleep on the ground the pair is carried along untouched: no second landing while it rests, and
// one more once the crate is lifted off and lands again.
TEST_F(CollisionTest, ARestingPairLastsWhileAsleepAndEndsWhenLiftedOff) {
    RunSeconds(4);
    ASSERT_TRUE(body->IsSleeping());
    RunSeconds(2);
    EXPECT_EQ(crateLog->lines, Lines{"hit Ground"});
    crate->transform()->SetPosition({0, 2.5f, 0});
    RunSeconds(3);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(crateLog->lines, (Lines{"hit Ground", "hit Ground"}));
    EXPECT_EQ(groundLog->lines, (Lines{"hit Crate", "hit Crate"}));
}

// A body of two parts: each part lands once, told to the part and to the body, and stays landed
// while the body sleeps.
TEST_F(CollisionTest, EachPartOfACompoundLandsOnce) {
    GameObject* frame = GameObject::Create("Frame");
    frame->transform()->SetPosition({4, 1.5f, 0});
    Box("Left", {3.5f, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, frame);
    Box("Right", {4.5f, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, frame);
    Rigidbody* frameBody = Body(frame);
    auto* frameLog = frame->AddComponent<ContactLog>();
    RunSeconds(5);
    ASSERT_TRUE(frameBody->IsSleeping());
    EXPECT_EQ(frameLog->lines, (Lines{"hit Ground", "hit Ground"}));
    Lines parts = groundLog->lines;
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (Lines{"hit Crate", "hit Left", "hit Right"}));
}

TEST_F(CollisionTest, KinematicAgainstStaticIsNoCollision) {
    body->SetIsKinematic(true);
    crate->transform()->SetPosition({0, 0.4f, 0});
    RunFrames(5);
    EXPECT_TRUE(crateLog->lines.empty());
    EXPECT_NEAR(crate->transform()->position().y, 0.4f, 1e-5f);
}

// Bodies moved by their transform and static colliders never push each other, so they are not even
// paired: no narrow phase for a crowd of them on the pavement. Made dynamic, the body meets them.
TEST_F(CollisionTest, KinematicAndStaticPairsCostNothingUntilTheBodyIsDynamic) {
    body->SetIsKinematic(true);
    crate->transform()->SetPosition({0, 0.4f, 0});
    GameObject* other = Box("Other", {0.5f, 0.4f, 0}, {1, 1, 1});
    Body(other, false)->SetIsKinematic(true);
    RunFrames(3);
    EXPECT_EQ(PhysicsWorld::Active().dispatcher().getNumManifolds(), 0);
    body->SetIsKinematic(false);
    RunSeconds(2);
    EXPECT_EQ(crateLog->lines, (Lines{"hit Ground", "hit Other"}));
}

TEST_F(CollisionTest, IgnoredLayersFallThrough) {
    crate->layer = LayerMask::Ragdoll;
    ground->layer = LayerMask::Climb;
    RunSeconds(1);
    ASSERT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    Physics::IgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Climb);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::Climb, LayerMask::Ragdoll));
    RunSeconds(1);
    EXPECT_LT(crate->transform()->position().y, -2);
}

TEST_F(CollisionTest, SameLayerPairsCanBeSwitchedOff) {
    crate->layer = LayerMask::Ragdoll;
    GameObject* second = Box("Second", {0, 3, 0}, {1, 1, 1});
    second->layer = LayerMask::Ragdoll;
    Body(second);
    RunSeconds(2);
    EXPECT_NEAR(second->transform()->position().y, 1.5f, 0.05f) << "stacked";
    Physics::IgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Ragdoll);
    RunSeconds(1);
    EXPECT_NEAR(second->transform()->position().y, 0.5f, 0.05f) << "sunk into the first onto the ground";
}
