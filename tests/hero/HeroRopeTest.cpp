// Webs and ropes on the fixture's flat ground: the throw, the pull, the swing and the anchor rope.
#include <memory>

#include "HeroFixture.h"
#include "hero/RopeFiringMechanic.h"
#include "hero/RopeTester.h"
#include "hero/RopeThrow.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
class HeroRopeTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        anchorRope = heroObject->AddComponent<RopeFiringMechanic>();
        anchorRope->ownLayers = LayerMask::Of({LayerMask::IgnoreRaycast, LayerMask::Ragdoll});
        RunFrames(2);
    }
    bool Logged(std::string_view line) const {
        for (const auto& l : Debug::Captured())
            if (l == line) return true;
        return false;
    }
    RopeFiringMechanic* anchorRope = nullptr;
};

PrefabRef Ball() {
    static const PrefabRef prefab = std::make_shared<Prefab>("WebBall", [] {
        GameObject* ball = GameObject::Create("WebBall");
        ball->tag = "Spider";
        ball->AddComponent<SphereCollider>()->SetIsTrigger(true);
        return ball;
    });
    return prefab;
}
} // namespace

// The throw key stops root motion for 1.5 s from each press; a second press during a throw raises
// "Throw" again, and the first routine still hands root motion back 1.5 s after the first press.
// The clip's event flings a ball tagged "Spider" forward, gone after 10 s.
TEST_F(HeroRopeTest, WebThrowTimingsAndBall) {
    hero->ThrowObject = Ball();
    GameObject* spawn = GameObject::Create("Throwspawnpoint", heroObject);
    spawn->transform()->SetLocalPosition(Vector3(0, 1.5f, 0.6f));
    hero->Throwspawnpoint = spawn;
    Tap(KeyCode::G);
    EXPECT_TRUE(Param("Throw"));
    EXPECT_FALSE(probe().spiderThrow());
    RunSeconds(1.0);
    Tap(KeyCode::G);
    RunSeconds(0.5);
    EXPECT_TRUE(probe().spiderThrow());

    heroObject->SendEvent("Throw");
    GameObject* ball = GameObject::Find("WebBall(Clone)");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->CompareTag("Spider"));
    RunFrames(2);
    EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().z, 20);
    RunSeconds(10.1);
    EXPECT_EQ(GameObject::Find("WebBall(Clone)"), nullptr);
}

// The rope pull pushes the way the hero faces; the release stops it.
TEST_F(HeroRopeTest, RopePullAlongTheFacing) {
    heroObject->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    HoverAt(Vector3(0, 3, 0));
    heroObject->SendEvent("Ropes");
    RunFrames(1);
    EXPECT_TRUE(Logged("RopeThorow"));
    EXPECT_GT(body->velocity().x, 5);
    EXPECT_NEAR(body->velocity().z, 0, 1e-3f);
    heroObject->SendEvent("DontRopeMove");
    EXPECT_TRUE(Logged("RopeStop"));
    EXPECT_TRUE(probe().canRoop());
}

// The held swing: the controller is off, the body gains speed forward and up to the cap. Its
// gravity, from the start of a swing to the landing, is the hero's own: a box beside him falls as
// ever and the scene's gravity is untouched.
TEST_F(HeroRopeTest, SwingOnTheHerosOwnGravityWithASpeedCap) {
    HoverAt(Vector3(0, 3, 0));
    rope->RopeThrows();
    EXPECT_FALSE(hero->enabled());
    EXPECT_FALSE(RopeThrow::canRope);
    RunSeconds(6);
    EXPECT_NEAR(body->velocity().magnitude(), rope->maxSwingSpeed, 0.5f);
    EXPECT_GT(body->velocity().z, 0);
    EXPECT_GT(body->velocity().y, 0);

    GameObject* crate = Box("Crate", body->position() + Vector3(5, 0, 0), Vector3(1, 1, 1));
    auto* crateBody = crate->AddComponent<Rigidbody>();
    body->SetVelocity(Vector3::zero());
    rope->RopeThrowingfalse();
    // The release clip's end hands the controls back.
    rope->Startmain();
    EXPECT_TRUE(hero->enabled());
    RunFrames(1);
    const Vector3 heroBefore = body->velocity(), crateBefore = crateBody->velocity();
    RunFrames(10);
    EXPECT_NEAR((body->velocity().y - heroBefore.y) / 0.2f, -20, 0.5f);
    EXPECT_NEAR((crateBody->velocity().y - crateBefore.y) / 0.2f, -9.81f, 0.3f);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

// The anchor rope pulls the hero to the anchor and lets go within 1.5: control comes back. An
// anchor exactly 1.5 away lets go at once.
TEST_F(HeroRopeTest, AnchorPullsAndDetachesAtTheArrivalDistance) {
    for (const float gap : {10.0f, RopeFiringMechanic::kArriveDistance}) {
        SCOPED_TRACE(gap);
        HoverAt(Vector3(0, 1, 0));
        GameObject* wall = Box("Wall", body->position() + Vector3(0, 0, gap + 0.5f), Vector3(4, 4, 1));
        body->SetUseGravity(false);
        hero->SetEnabled(false);
        // From the hero's own position the anchor is `gap` ahead, on the wall's face.
        anchorRope->FireRope(body->position(), Vector3::forward());
        ASSERT_TRUE(anchorRope->RopeAttached);
        ASSERT_NE(GameObject::Find("anchorpoint"), nullptr);
        EXPECT_EQ(anchorRope->AnchorTransform->parent(), wall->transform())
            << anchorRope->AnchorTransform->parent()->gameObject()->name;
        for (int i = 0; i < 300 && anchorRope->RopeAttached; ++i)
            RunFrames(1);
        EXPECT_FALSE(anchorRope->RopeAttached);
        EXPECT_TRUE(hero->enabled());
        EXPECT_TRUE(Logged("DetectAnchorpoint"));
        RunFrames(1);
        EXPECT_EQ(GameObject::Find("anchorpoint"), nullptr);
        Object::Destroy(wall);
        body->SetUseGravity(true);
        HoverAt(Vector3(0, 0, 0));
        RunFrames(2);
    }
}

// An anchor on a moving object rides on it, and the pull turns to follow.
TEST_F(HeroRopeTest, AnchorOnAMovingObjectFollowsIt) {
    body->SetUseGravity(false);
    hero->SetEnabled(false);
    GameObject* platform = Box("Platform", Vector3(0, 1, 30), Vector3(4, 4, 1));
    platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
    anchorRope->FireRope(body->position() + Vector3(0, 1, 0), Vector3::forward());
    ASSERT_TRUE(anchorRope->RopeAttached);
    const Vector3 before = anchorRope->AnchorTransform->position();
    platform->transform()->SetPosition(Vector3(20, 1, 30));
    RunFrames(20);
    EXPECT_NEAR((anchorRope->AnchorTransform->position() - before).x, 20, 0.01f);
    EXPECT_GT(body->velocity().x, 0.5f);
}

// The two ways the anchor rope used to keep the controls: a shot that hits nothing, and an anchor
// whose object is destroyed. Both hand the controls back.
TEST_F(HeroRopeTest, ControlComesBackAfterAMissOrALostAnchor) {
    GameObject* origin = GameObject::Create("RopeAim", heroObject);
    origin->transform()->SetLocalPosition(Vector3(0, 1.5f, 0));
    anchorRope->origin = origin->transform();
    origin->transform()->SetRotation(Quaternion::Euler(-80, 0, 0));
    anchorRope->Throw();
    EXPECT_FALSE(anchorRope->RopeAttached);
    EXPECT_TRUE(hero->enabled());

    GameObject* target = Box("Target", Vector3(0, 1.5f, 20), Vector3(4, 4, 1));
    origin->transform()->SetRotation(Quaternion::identity());
    anchorRope->Throw();
    ASSERT_TRUE(anchorRope->RopeAttached);
    EXPECT_FALSE(hero->enabled());
    Object::Destroy(target);
    RunFrames(2);
    EXPECT_FALSE(anchorRope->RopeAttached);
    EXPECT_TRUE(hero->enabled());
}

// The anchor goes on the first solid thing that is not the hero: past trigger volumes and the
// hero's own bones. The test driver fires at its target when it starts.
TEST_F(HeroRopeTest, AnchorSkipsTriggersAndOwnBones) {
    GameObject* trigger = Box("Volume", Vector3(0, 1, 5), Vector3(4, 4, 1));
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box("Bone", Vector3(0, 1, 7), Vector3(4, 4, 1), LayerMask::Ragdoll);
    GameObject* wall = Box("Wall", Vector3(0, 1, 12), Vector3(4, 4, 1));
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(Vector3(0, 1, 12));
    HoverAt(Vector3(0, 1, 0));
    RunFrames(1);
    auto* tester = heroObject->AddComponent<RopeTester>();
    tester->TargetEntity = target;
    RunFrames(1);
    ASSERT_TRUE(anchorRope->RopeAttached);
    EXPECT_EQ(anchorRope->AnchorTransform->parent(), wall->transform());
    EXPECT_FALSE(hero->enabled());
}
