#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "adversaries/EnemyScript.h"
#include "adversaries/EnemyScript1.h"
#include "adversaries/EnemyScript2.h"
#include "content/level1/HeroRig.h"
#include "hero/HeroCtrl.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/AIVehicle.h"

// The real rig facing +z with the gameplay camera 4 m behind him at chest height, so every shot
// passes through his own capsule and bones first; the two sounds; targets on the line of fire.
class HeroShotsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope;
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        hero = HeroRig::Build(Vector3(0, 0, 0), 0);
        GameObject* view = GameObject::Create("CameraRig");
        view->transform()->SetPosition({0, 1.2f, -4});
        hero->thirdpersonCamera = view->AddComponent<Camera>();
        shotSound = Sound("GunShoot", "shot");
        hitSound = Sound("Bullethitsound", "hit");
    }

    static AudioSource* Sound(const char* name, const char* clip) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = AudioClips::Synth(clip);
        return source;
    }
    // A box across the line of fire `z` metres ahead.
    static GameObject* Target(const char* name, const char* tag, float z, bool trigger = false) {
        GameObject* g = GameObject::Create(name);
        g->tag = tag;
        g->transform()->SetPosition({0, 1.2f, z});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 0.5f});
        box->SetIsTrigger(trigger);
        return g;
    }
    // A gunman body holding two enemy classes with a tagged collider below it.
    static GameObject* TwoClassOfficer(float z, const char* tag, EnemyScript1** first,
                                       EnemyScript2** second) {
        GameObject* body = GameObject::Create("Officer");
        *first = body->AddComponent<EnemyScript1>();
        *second = body->AddComponent<EnemyScript2>();
        (*first)->CurrentHealth = (*second)->CurrentHealth = 100;
        GameObject* part = Target("OfficerChest", tag, z);
        part->transform()->SetParent(body->transform());
        return part;
    }
    void Fire() {
        RunFrames(1);
        Debug::ClearCapture();
        hero->Shooting();
    }
    static bool Shown(const Ref<GameObject>& g) { return g->GetComponent<MeshRenderer>()->enabled(); }

    HeroCtrl* hero = nullptr;
    AudioSource* shotSound = nullptr;
    AudioSource* hitSound = nullptr;
};

TEST_F(HeroShotsTest, AShotAtNothingStillFlashesAndSounds) {
    Fire();
    EXPECT_TRUE(Shown(hero->muzzleflash));
    EXPECT_FALSE(Shown(hero->muzzleflash1));
    EXPECT_TRUE(shotSound->isPlaying());
    EXPECT_FALSE(hitSound->isPlaying());
    EXPECT_TRUE(Debug::Captured().empty()) << "no hit, no name in the log";
    hero->gameObject()->SendEvent("Muzzleof");
    EXPECT_FALSE(Shown(hero->muzzleflash));
}

TEST_F(HeroShotsTest, TheRifleShotFlashesItsOwnMuzzle) {
    RunFrames(1);
    ASSERT_TRUE(hero->gameObject()->SendEvent("GunShooting"));
    EXPECT_TRUE(Shown(hero->muzzleflash1));
    EXPECT_FALSE(Shown(hero->muzzleflash));
    hero->gameObject()->SendEvent("Muzzleof1");
    EXPECT_FALSE(Shown(hero->muzzleflash1));
}

// The first thing on the ray decides: the hero's own capsule and bones and any trigger are passed,
// a solid without one of the shot's tags takes the bullet.
TEST_F(HeroShotsTest, TheFirstSolidThingPastTheHeroTakesTheShot) {
    struct Case {
        const char* label;
        bool blockerSolid;
        int healthAfter;
        bool hitSound;
        const char* logged;
    };
    const Case cases[] = {
        {"an untagged wall in front absorbs it", true, 100, false, "Wall"},
        {"a trigger in front is passed", false, 70, true, "OfficerChest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        EnemyScript1* first = nullptr;
        EnemyScript2* second = nullptr;
        TwoClassOfficer(10, "Police", &first, &second);
        Target("Wall", "Untagged", 5, !c.blockerSolid);
        Fire();
        EXPECT_EQ(first->CurrentHealth, c.healthAfter);
        EXPECT_EQ(hitSound->isPlaying(), c.hitSound);
        EXPECT_TRUE(Debug::Logged(c.logged));
    }
}

// Each class is looked up on the struck object or above it: one on the body, one on the rig
// between, each takes its own damage.
TEST_F(HeroShotsTest, APoliceHitDamagesEveryEnemyClassAboveIt) {
    GameObject* body = GameObject::Create("Officer");
    body->transform()->SetPosition({0, 1.2f, 8}); // gunmen turn to face the hero about themselves
    auto* gunman = body->AddComponent<EnemyScript>();
    GameObject* rig = GameObject::Create("Rig", body);
    auto* lizard = rig->AddComponent<EnemyScript1>();
    gunman->CurrentHealth = lizard->CurrentHealth = 100;
    Target("OfficerChest", "Police", 8)->transform()->SetParent(rig->transform());
    Fire();
    EXPECT_EQ(gunman->CurrentHealth, 50);
    EXPECT_EQ(lizard->CurrentHealth, 70);
    EXPECT_TRUE(hitSound->isPlaying());
    EXPECT_TRUE(Debug::Logged("OfficerChest"));
}

TEST_F(HeroShotsTest, TheLizardRowDamagesOnlyTheLizardClass) {
    EnemyScript1* first = nullptr;
    EnemyScript2* second = nullptr;
    TwoClassOfficer(8, "Lizard", &first, &second);
    Fire();
    EXPECT_EQ(first->CurrentHealth, 70);
    EXPECT_EQ(second->CurrentHealth, 100);
}

// A car counts the shots and, at the seventh, starts its fire where the shot struck: the hit record
// reaches it whole. Cars play no hit sound.
TEST_F(HeroShotsTest, CarsTakeTheWholeHitRecordAndNoSound) {
    for (const char* tag : {"PoliceCar", "Vehicle"}) {
        SCOPED_TRACE(tag);
        TearDown();
        SetUp();
        GameObject* carObject = Target("Car", tag, 6);
        {
            ConstructionScope scope;
            carObject->AddComponent<AIVehicle>()->firepart =
                std::make_shared<Prefab>("Fire", [] { return GameObject::Create("Fire"); });
        }
        for (int shot = 1; shot <= 6; ++shot)
            Fire();
        EXPECT_EQ(GameObject::Find("Fire(Clone)"), nullptr) << "six shots leave the car whole";
        Fire();
        EXPECT_TRUE(Debug::Logged("Car"));
        EXPECT_FALSE(hitSound->isPlaying());
        GameObject* fire = GameObject::Find("Fire(Clone)");
        ASSERT_NE(fire, nullptr);
        EXPECT_NEAR(fire->transform()->position().z, 5.75f, 0.01f) << "on the car's near face";
        EXPECT_NEAR(fire->transform()->position().y, 1.2f, 0.01f);
    }
}

TEST_F(HeroShotsTest, APolice1HitWoundsOnlyTheFirstGunmanClass) {
    GameObject* body = GameObject::Create("Gunman");
    body->transform()->SetPosition({0, 1.2f, 8}); // gunmen turn to face the hero about themselves
    auto* gunman = body->AddComponent<EnemyScript>();
    auto* lizard = body->AddComponent<EnemyScript1>();
    gunman->CurrentHealth = lizard->CurrentHealth = 100;
    Target("Chest", "Police1", 8)->transform()->SetParent(body->transform());
    Fire();
    EXPECT_EQ(gunman->CurrentHealth, 50);
    EXPECT_EQ(lizard->CurrentHealth, 100);
    EXPECT_TRUE(hitSound->isPlaying());
}

// The streak runs from the muzzle to the struck point, the spark sits there, and both go soon.
TEST_F(HeroShotsTest, APlayerSeesWhereTheShotWent) {
    Target("Wall", "Untagged", 9);
    Fire();
    GameObject* impact = GameObject::Find("ShotImpact");
    GameObject* tracer = GameObject::Find("ShotTracer");
    ASSERT_TRUE(impact && tracer);
    EXPECT_TRUE(impact->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(tracer->GetComponent<MeshRenderer>()->enabled());
    EXPECT_NEAR(impact->transform()->position().z, 8.75f, 0.01f) << "on the wall's near face";
    EXPECT_NEAR(impact->transform()->position().y, 1.2f, 0.01f);
    RunSeconds(0.4);
    EXPECT_FALSE(impact->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(tracer->GetComponent<MeshRenderer>()->enabled());
}
