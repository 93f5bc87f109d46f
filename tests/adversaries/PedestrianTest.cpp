#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "adversaries/AICharacterControl.h"
#include "content/level1/Level1Streets.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"

// One pedestrian of the real build on a 40 m square of sidewalk, with the score keeper and the
// director's wanted level, and a hero's hit volumes of each kind to push into him.
class PedestrianTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* floor = GameObject::Create("Sidewalk");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->transform()->SetLocalScale({40, 1, 40});
        floor->AddComponent<BoxCollider>();
        NavMesh::Bake();
        ConstructionScope scope;
        score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
        director = GameObject::Create("UIManager")->AddComponent<UIManager>();
        GameObject* bar = GameObject::Create("WantedBar");
        director->enemyimage = bar->AddComponent<Image>();
        person = Level1Streets::BuildPedestrian({0, 0, 0}, 0, 3);
        body = person->gameObject();
    }
    void RunFramesSettled(int n) {
        Physics::SyncTransforms();
        RunFrames(n);
    }
    // A hero's hit volume (or shot object) of `tag` moved onto the pedestrian's chest.
    GameObject* Hit(const char* tag, const char* name = "Volume") {
        GameObject* g = GameObject::Create(name);
        g->tag = tag;
        g->transform()->SetPosition(body->transform()->position() + Vector3(0, 1.2f, 0));
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        auto* sphere = g->AddComponent<SphereCollider>();
        sphere->SetRadius(0.15f);
        sphere->SetIsTrigger(true);
        return g;
    }
    ScoreManager* score = nullptr;
    UIManager* director = nullptr;
    AICharacterControl* person = nullptr;
    GameObject* body = nullptr;
};

// The kill table: what each kind of hit does, and what is left of the hit's own object.
TEST_F(PedestrianTest, KillTable) {
    struct Row {
        const char* tag;
        int hitsToKill;
        bool projectileDestroyedByKill;
    };
    for (const Row& row : {Row{"Punch", 2, false}, Row{"Foot", 2, false}, Row{"Sword", 2, false},
                           Row{"playerBullet", 2, true}, Row{"Spider", 1, true}}) {
        TearDown();
        SetUp();
        RunFramesSettled(2);
        const int wantedBefore = UIManager::currentlevel;
        Ref<GameObject> last;
        for (int hit = 1; hit <= row.hitsToKill; ++hit) {
            ASSERT_FALSE(person->dead()) << row.tag << " hit " << hit;
            EXPECT_EQ(score->score(), 0) << row.tag;
            last = Hit(row.tag);
            RunFramesSettled(2);
            if (hit < row.hitsToKill) {
                EXPECT_EQ(person->health(), 100 - 50 * hit) << row.tag;
                // A bullet that does not kill flies on.
                EXPECT_TRUE(last) << row.tag;
                Object::Destroy(last.get());
                RunFrames(1);
            }
        }
        EXPECT_EQ(score->score(), 10) << row.tag;
        EXPECT_EQ(UIManager::currentlevel, wantedBefore + 1) << row.tag;
        EXPECT_TRUE(Debug::Logged("DestroyEnemy")) << row.tag;
        EXPECT_EQ(static_cast<bool>(last), !row.projectileDestroyedByKill) << row.tag;
        EXPECT_EQ(body->GetComponent<AICharacterControl>(), nullptr) << row.tag;
        EXPECT_EQ(body->GetComponent<NavMeshAgent>(), nullptr) << row.tag;
        EXPECT_FALSE(body->GetComponent<Animator>()->enabled()) << row.tag;
        EXPECT_FALSE(body->GetComponent<ThirdPersonCharacter>()->enabled()) << row.tag;
        EXPECT_TRUE(body->GetComponent<AudioSource>()->isPlaying()) << row.tag;
        EXPECT_EQ(body->transform()->Find("SpiderWrap")->gameObject()->activeSelf(),
                  std::string(row.tag) == "Spider")
            << row.tag;
    }
}

// The ragdoll takes the body: its bones free and solid, the capsule off.
TEST_F(PedestrianTest, ShotDeathGoesLimpAndTheBodyStays) {
    RunFramesSettled(2);
    auto* hips = body->transform()->Find("mixamorig:Hips");
    ASSERT_NE(hips, nullptr);
    const std::vector<Rigidbody*> bones = body->GetComponent<HumanoidSkeleton>()->ragdollBodies();
    ASSERT_EQ(bones.size(), 11u);
    // Alive, the bones are out of the physics world; the animation alone moves them.
    for (Rigidbody* bone : bones) {
        EXPECT_TRUE(bone->isKinematic()) << bone->name();
        EXPECT_EQ(bone->bulletBody(), nullptr) << bone->name();
        EXPECT_FALSE(bone->GetComponent<CapsuleCollider>()->inWorld()) << bone->name();
    }
    const float standingHips = hips->position().y;
    person->Death();
    EXPECT_TRUE(Debug::Logged("PeopleDeath"));
    RunFrames(1);
    for (Rigidbody* bone : bones) {
        EXPECT_FALSE(bone->isKinematic()) << bone->name();
        EXPECT_NE(bone->bulletBody(), nullptr) << bone->name();
        auto* capsule = bone->GetComponent<CapsuleCollider>();
        EXPECT_TRUE(capsule->inWorld()) << bone->name();
        EXPECT_FALSE(capsule->isTrigger()) << bone->name();
    }
    EXPECT_FALSE(body->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_EQ(score->score(), 10);
    RunSeconds(3);
    EXPECT_TRUE(Ref<GameObject>(body));
    // The joints hold him together as he drops onto the sidewalk.
    EXPECT_LT(hips->position().y, standingHips * 0.6f);
    EXPECT_GT(hips->position().y, 0.0f);
    for (Rigidbody* bone : bones)
        EXPECT_LT(Vector3::Distance(bone->transform()->position(), hips->position()), 1.2f) << bone->name();
}

// Two blows landing in the same frame on a hurt pedestrian kill him once: one award, one step.
TEST_F(PedestrianTest, TwoHitsInOneFrameKillOnce) {
    RunFramesSettled(2);
    Hit("Punch");
    RunFramesSettled(2);
    ASSERT_EQ(person->health(), 50);
    const int wanted = UIManager::currentlevel;
    Hit("Punch", "PunchL");
    Hit("Foot", "FootR");
    Hit("Spider", "Web");
    // A death reached again in the same frame, before the component is gone, is a no-op.
    person->Death();
    RunFramesSettled(2);
    EXPECT_EQ(score->score(), 10);
    EXPECT_EQ(UIManager::currentlevel, wanted + 1);
    EXPECT_EQ(Debug::CountOf("DestroyEnemy"), 1);
}

// Run over: above 10 units a second, whatever the direction, by a car's own collider's tag.
TEST_F(PedestrianTest, RunOverThreshold) {
    struct Row {
        const char* tag;
        Vector3 velocity;
        bool runOver;
    };
    for (const Row& row : {Row{"Vehicle", {0, 0, 10}, false}, Row{"Vehicle", {0, 0, -10.5f}, true},
                           Row{"PoliceCar", {10.2f, 0, 0}, true}, Row{"PoliceCar", {6, 0, 6}, false},
                           Row{"Untagged", {0, 0, 20}, false}}) {
        TearDown();
        SetUp();
        RunFramesSettled(2);
        GameObject* car = GameObject::Create("Car");
        car->transform()->SetPosition(body->transform()->position() - row.velocity.normalized() * 2.2f +
                                      Vector3(0, 0.9f, 0));
        auto* box = car->AddComponent<BoxCollider>();
        box->SetSize({1.6f, 1.2f, 1.6f});
        GameObject* shell = GameObject::Create("Shell", car);
        shell->tag = row.tag;
        shell->AddComponent<BoxCollider>()->SetSize({1.8f, 1.0f, 1.8f});
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(1200);
        rb->SetUseGravity(false);
        Physics::SyncTransforms();
        rb->SetVelocity(row.velocity);
        const int wanted = UIManager::currentlevel;
        const Ref<GameObject> victim = body;
        for (int i = 0; i < 20; ++i) {
            rb->SetVelocity(row.velocity);
            RunFrames(1);
        }
        const bool gone = body->GetComponent<AICharacterControl>() == nullptr;
        EXPECT_EQ(gone, row.runOver) << row.tag << " " << row.velocity.magnitude();
        EXPECT_EQ(score->score(), 0) << row.tag;
        EXPECT_EQ(UIManager::currentlevel, wanted) << row.tag;
        if (row.runOver) {
            RunSeconds(10.5);
            EXPECT_FALSE(victim) << row.tag;
        }
    }
}

// Left alone the pedestrian keeps wandering from target to target on the mesh.
TEST_F(PedestrianTest, WandersTheMeshWithHalfTheAgentsVelocity) {
    RunFramesSettled(1);
    const Vector3 start = body->transform()->position();
    float maxForward = 0;
    for (int i = 0; i < 500; ++i) {
        RunFrames(1);
        maxForward = std::max(maxForward, body->GetComponent<ThirdPersonCharacter>()->forwardAmount());
    }
    EXPECT_GT(Vector3::Distance(start, body->transform()->position()), 2);
    EXPECT_LE(maxForward, person->agent()->speed * 0.5f + 0.05f);
    EXPECT_GT(maxForward, 0.3f);
    EXPECT_TRUE(person->agent()->isOnNavMesh());
}

// Bodies are cleared away after a while, and the oldest go first beyond the cap.
TEST_F(PedestrianTest, CorpsesAreClearedAndCapped) {
    AICharacterControl::maxCorpses = 3;
    std::vector<Ref<GameObject>> bodies;
    for (int i = 0; i < 5; ++i) {
        ConstructionScope scope;
        AICharacterControl* p = Level1Streets::BuildPedestrian({static_cast<float>(i * 2 - 4), 0, 5}, 0, i);
        p->corpseSeconds = 4;
        bodies.emplace_back(p->gameObject());
    }
    RunFramesSettled(2);
    for (auto& b : bodies)
        b->GetComponent<AICharacterControl>()->Death();
    RunFrames(1);
    EXPECT_FALSE(bodies[0]);
    EXPECT_FALSE(bodies[1]);
    EXPECT_TRUE(bodies[2]);
    EXPECT_EQ(AICharacterControl::corpseCount(), 3);
    RunSeconds(4.5);
    EXPECT_EQ(AICharacterControl::corpseCount(), 0);
    EXPECT_TRUE(Ref<GameObject>(body));
}
