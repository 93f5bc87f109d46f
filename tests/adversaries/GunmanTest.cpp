#include <functional>

#include "AdversaryFixture.h"
#include "adversaries/BankRobberMove.h"
#include "adversaries/EnemyScript1.h"
#include "adversaries/EnemyScript3.h"
#include "adversaries/EnemyScript4.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
class GunmanTest : public AdversaryFixture {
protected:
    // The three mission gunman classes built alike, for rows that hold for all of them.
    MissionGunman* Make(int cls, const Vector3& at, int health = 100, int damage = 20) {
        switch (cls) {
        case 1:
            return Enemy<EnemyScript1>(at, health, damage);
        case 3:
            return Enemy<EnemyScript3>(at, health, damage);
        default:
            return Enemy<EnemyScript4>(at, health, damage);
        }
    }
    bool Firing(MissionGunman* g) {
        const Animator* a = g->GetComponent<Animator>();
        return a->GetCurrentAnimatorStateInfo(0).IsName("Fire") ||
               a->GetNextAnimatorStateInfo(0).IsName("Fire");
    }
    bool InState(MissionGunman* g, const char* state) {
        return g->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};
} // namespace

// What each of the hero's volumes does to a gunman with 100 health and 20 damage per blow, for each
// gunman class: blows and bullets cost 20, a web ball 90 and wraps it, anything else nothing.
TEST_F(GunmanTest, HitTableByTagAndClass) {
    const struct {
        const char* tag;
        int health;
        bool stillFighting;
        bool wrapped;
    } rows[] = {
        {"Punch", 80, true, false},       {"Foot", 80, true, false},         {"Sword", 80, true, false},
        {"DeathSpider", 80, true, false}, {"playerBullet", 80, true, false}, {"Spider", 10, false, true},
        {"Untagged", 100, true, false},   {"Police", 100, true, false},
    };
    for (int cls : {1, 3, 4})
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string("EnemyScript") + std::to_string(cls) + " hit by " + row.tag);
            MissionGunman* g = Make(cls, {0, 0, 40});
            RunFrames(1);
            Collider* volume = Volume(row.tag);
            Ref<GameObject> volumeObject(volume->gameObject());
            g->OnTriggerEnter(*volume);
            RunFrames(1);
            EXPECT_EQ(g->CurrentHealth, row.health);
            EXPECT_EQ(g->attacking(), row.stillFighting);
            EXPECT_EQ(g->SPider->activeSelf(), row.wrapped);
            const bool consumed = std::string(row.tag) == "playerBullet" || std::string(row.tag) == "Spider";
            EXPECT_EQ(static_cast<bool>(volumeObject), !consumed) << "bullets and web balls go on contact";
            Object::Destroy(g->gameObject());
            if (volumeObject) Object::Destroy(volumeObject.get());
            RunFrames(1);
        }
}

// A wrapped gunman stays put and dies at the next blow that empties its health: 100 - 90 leaves 10.
TEST_F(GunmanTest, WebWrapsAndTheNextBlowKills) {
    SetLevel(1);
    MissionGunman* g = Make(1, {0, 0, 10});
    g->mindistance = 3;
    g->maxDistance = 30;
    RunFrames(1);
    g->OnTriggerEnter(*Volume("Spider"));
    const Vector3 wrappedAt = g->transform()->position();
    RunFrames(20);
    EXPECT_LT(Vector3::Distance(g->transform()->position(), wrappedAt), 1e-3f)
        << "a wrapped gunman does not chase";
    EXPECT_TRUE(InState(g, "Death"));
    g->Health(30);
    EXPECT_TRUE(g->dead());
    EXPECT_FALSE(g->destroyableobject->activeSelf());
}

// Killing: the count object goes off, 10 points, and the body stays without its component, body or
// capsule; it leaves the scene after `corpseSeconds`.
TEST_F(GunmanTest, DeathTakesItOutOfTheCountAndTheCorpseGoesLater) {
    MissionGunman* g = Make(1, {0, 0, 40}, 40, 20);
    g->corpseSeconds = 2;
    GameObject* body = g->gameObject();
    Ref<MissionGunman> script(g);
    RunFrames(1);
    g->Health(40);
    RunFrames(1);
    EXPECT_FALSE(script) << "the component goes";
    EXPECT_EQ(ScoreManager::_instance->score(), 10);
    EXPECT_EQ(body->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(body->GetComponent<CapsuleCollider>()->enabled());
    Ref<GameObject> corpse(body);
    RunSeconds(2.1);
    EXPECT_FALSE(corpse);
}

// Two lethal hits in the frame before the component goes: one award, one win, one count step.
TEST_F(GunmanTest, DeathReachedTwiceInOneFrameRunsOnce) {
    SetLevel(8);
    MissionGunman* g = Make(1, {0, 0, 40}, 20, 20);
    RunFrames(1);
    Debug::ClearCapture();
    g->OnTriggerEnter(*Volume("Punch"));
    g->OnTriggerEnter(*Volume("Foot"));
    g->Health(30);
    RunFrames(1);
    EXPECT_EQ(ScoreManager::_instance->score(), 10);
    EXPECT_EQ(Debug::CountOf("win"), 1);
}

// One volume that meets both the body's capsule and its hit trigger is one blow; leaving and coming
// back is another.
TEST_F(GunmanTest, OneVolumeThroughBothCollidersIsOneBlow) {
    MissionGunman* g = Make(1, {0, 0, 40});
    RunFrames(1);
    Collider* fist = Volume("Punch", {0, 1, 40});
    fist->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
    RunFrames(3);
    EXPECT_EQ(g->CurrentHealth, 80);
    fist->transform()->SetPosition({0, 1, 45});
    RunFrames(3);
    fist->transform()->SetPosition({0, 1, 40});
    RunFrames(3);
    EXPECT_EQ(g->CurrentHealth, 60);
}

// The chase, the firing range and the lost contact by class and level: where a gunman goes and
// whether its route runner still runs.
TEST_F(GunmanTest, ChaseFireAndRouteByClassAndLevel) {
    const struct {
        int cls;
        int level;
        float heroDistance;
        bool closesIn;
        bool fires;
        bool runnerOn;
    } rows[] = {
        {1, 0, 10, true, false, true},  // chase band: steps in, runner left alone outside the listed levels
        {1, 1, 10, true, false, false}, // level 1 stops the route
        {1, 2, 4, false, true, false},  // firing range in level 2 stops it
        {1, 0, 4, false, true, true},   // firing range elsewhere leaves it
        {1, 0, 30, false, false, true}, // never engaged and far: nothing of its own
        {3, 1, 10, true, false, true},  // the faster gunman stops its route only in level 2
        {3, 2, 10, true, false, false},
        {4, 2, 10, false, false, true}, // the route gunman runs on outside its firing range
        {4, 5, 4, false, true, false},  // and stops to fire inside it
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("EnemyScript" + std::to_string(row.cls) + " level " + std::to_string(row.level) +
                     " at " + std::to_string(row.heroDistance));
        SetLevel(row.level);
        MissionGunman* g = Make(row.cls, {0, 0, row.heroDistance});
        g->mindistance = 5;
        g->maxDistance = 20;
        g->target = hero;
        auto* runner = g->gameObject()->AddComponent<BankRobberMove>();
        const float moved = StepOfAFrame(*g);
        EXPECT_EQ(moved > 0.1f, row.closesIn);
        if (row.closesIn) {
            EXPECT_NEAR(moved, row.cls == 3 ? 0.5f : 0.2f, 1e-3f) << "the step per 1/50 s";
        }
        EXPECT_EQ(Firing(g), row.fires);
        EXPECT_EQ(runner->enabled(), row.runnerOn);
        Object::Destroy(g->gameObject());
        RunFrames(1);
    }
}

// Engaged and then left beyond `maxDistance`: the route levels put it back on its route, elsewhere it
// runs after the hero at the lost-contact step, whatever its chase step.
TEST_F(GunmanTest, LostContactResumesTheRouteOrRunsAfterTheHero) {
    const struct {
        int cls;
        int level;
        float step;
        bool runnerOn;
    } rows[] = {
        {1, 0, 0.2f, false}, {1, 2, 0, true}, {1, 5, 0, true}, {3, 0, 0.2f, false}, {3, 5, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("EnemyScript" + std::to_string(row.cls) + " level " + std::to_string(row.level));
        SetLevel(row.level);
        MissionGunman* g = Make(row.cls, {0, 0, 30});
        g->mindistance = 5;
        g->maxDistance = 20;
        g->destroyenemy = MissionGunman::DestroyEnemy::destroy;
        auto* runner = g->gameObject()->AddComponent<BankRobberMove>();
        runner->SetEnabled(false);
        EXPECT_NEAR(StepOfAFrame(*g), row.step, 1e-3f);
        EXPECT_EQ(runner->enabled(), row.runnerOn);
        EXPECT_TRUE(InState(g, "Run"));
        Object::Destroy(g->gameObject());
        RunFrames(1);
    }
}

// Paused, the chase step is 0: steps written per frame are per 1/50 s of game time.
TEST_F(GunmanTest, PausedGunmanDoesNotMove) {
    MissionGunman* g = Make(1, {0, 0, 10});
    g->mindistance = 5;
    g->maxDistance = 20;
    RunFrames(1);
    Time::timeScale = 0;
    const Vector3 before = g->transform()->position();
    RunFrames(10);
    EXPECT_EQ(g->transform()->position(), before);
    Time::timeScale = 1;
}

// The bystanders run once a gunman of level 6 is hurt; a short audience list is no crash.
TEST_F(GunmanTest, BystandersRunWhenAGunmanIsHurtInLevelSix) {
    SetLevel(6);
    MissionGunman* g = Make(1, {0, 0, 40});
    std::vector<BankRobberMove*> runners;
    for (int k = 0; k < 2; ++k) {
        MissionGunman* person = Make(1, {10.0f + k, 0, 40});
        runners.push_back(person->gameObject()->AddComponent<BankRobberMove>());
        runners.back()->SetEnabled(false);
        g->Audience.emplace_back(person->GetComponent<Animator>());
    }
    RunFrames(2);
    EXPECT_FALSE(runners[0]->enabled());
    g->Health(10);
    RunFrames(2);
    for (BankRobberMove* r : runners)
        EXPECT_TRUE(r->enabled());
}

// The lizard's death wins and sweeps away every "Police" body but its own.
TEST_F(GunmanTest, LizardDeathWinsAndClearsThePolice) {
    SetLevel(7);
    MissionGunman* lizard = Make(1, {0, 0, 40}, 20, 20);
    MissionGunman* other = Make(3, {5, 0, 40});
    Ref<GameObject> otherBody(other->gameObject());
    Ref<GameObject> lizardBody(lizard->gameObject());
    RunFrames(1);
    Debug::ClearCapture();
    lizard->Health(20);
    RunFrames(1);
    EXPECT_TRUE(Debug::Logged("win"));
    EXPECT_FALSE(otherBody);
    ASSERT_TRUE(lizardBody);
    EXPECT_EQ(lizardBody->tag, "Untagged");
}

// The ragdoll switch: every bone body dynamic and every bone collider on, or back at rest.
TEST_F(GunmanTest, RagdollSwitchFreesAndRestsTheBones) {
    MissionGunman* g = Make(1, {0, 0, 40});
    g->playeroot = g->GetComponent<HumanoidSkeleton>()->hips();
    RunFrames(1);
    const auto bones = g->GetComponent<HumanoidSkeleton>()->ragdollBodies();
    ASSERT_FALSE(bones.empty());
    for (bool active : {true, false}) {
        g->gameObject()->SendEvent("DisableRaggDoll", active ? 1 : 0);
        for (Rigidbody* bone : bones) {
            EXPECT_EQ(bone->isKinematic(), !active);
            EXPECT_EQ(bone->GetComponent<CapsuleCollider>()->enabled(), active);
            EXPECT_FALSE(bone->GetComponent<CapsuleCollider>()->isTrigger());
        }
    }
}

// The death clip's event hands the body to its ragdoll, which drops under gravity with the machine
// stopped: a killed gunman's corpse goes after `corpseSeconds`; a web wrap plays the same clip on a
// live gunman, who drops and stays.
TEST_F(GunmanTest, DeathClipDropsTheBodyAsARagdoll) {
    for (bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "wrapped");
        MissionGunman* g = Make(1, {0, 0, 40}, 100, 20);
        g->corpseSeconds = 4;
        GameObject* body = g->gameObject();
        Ref<GameObject> corpse(body);
        Transform* hips = body->GetComponent<HumanoidSkeleton>()->hips();
        g->playeroot = hips;
        RunFrames(1);
        const float standing = hips->position().y;
        if (killed)
            g->Health(100);
        else
            g->OnTriggerEnter(*Volume("Spider"));
        RunSeconds(2.5);
        ASSERT_TRUE(corpse);
        const Rigidbody* hipBody = hips->GetComponent<Rigidbody>();
        ASSERT_NE(hipBody, nullptr);
        EXPECT_FALSE(hipBody->isKinematic());
        EXPECT_FALSE(body->GetComponent<Animator>()->enabled());
        EXPECT_LT(hips->position().y, standing - 0.3f) << "the ragdoll lies on the ground";
        RunSeconds(2);
        EXPECT_EQ(!corpse, killed) << "only a dead body goes after corpseSeconds";
        if (corpse) Object::Destroy(body);
        RunFrames(1);
    }
}
