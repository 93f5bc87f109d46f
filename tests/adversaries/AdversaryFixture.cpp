/*
 * Builds the scene the adversary tests share and gives them probes for it. SetUp leaves the hero,
 * the director and the score keeper in place, then a test sets the level, spawns an enemy and
 * either hands a Volume's collider to its handler or lets frames run and measures its movement.
 */
#include "AdversaryFixture.h"

#include "content/level1/HeroRig.h"
#include "hero/HeroCtrl.h"
#include "missions/ProgressKeys.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void AdversaryFixture::SetUp() {
    EngineFixture::SetUp();
    // Stored progress outlives a scene, so a level set by one test would otherwise reach the next.
    PlayerPrefs::DeleteAll();
    // Stays open to the end of SetUp, so the director's fields are filled in before it closes.
    ConstructionScope scope;
    GameObject::Create("Ground")->transform()->SetPosition({0, -0.5f, 0});
    heroCtrl = HeroRig::Build({0, 0, 0}, 0);
    hero = heroCtrl->gameObject();

    director = GameObject::Create("UIManager")->AddComponent<UIManager>();
    GameObject* bar = GameObject::Create("enemyimage");
    bar->AddComponent<RectTransform>();
    director->enemyimage = bar->AddComponent<Image>();
    director->level1 = 1;
    director->level2 = 2;
    director->level3 = 3;
    director->level4 = 4;
    director->level5 = 5;
    GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
    for (const char* sound : {"Bullethitsound", "WebHitSound"})
        GameObject::Create(sound)->AddComponent<AudioSource>()->playOnAwake = false;
}

Collider* AdversaryFixture::Volume(const std::string& tag, const Vector3& at) {
    GameObject* v = GameObject::Create(tag + "Volume");
    v->tag = tag;
    v->transform()->SetPosition(at);
    auto* sphere = v->AddComponent<SphereCollider>();
    sphere->SetRadius(0.3f);
    sphere->SetIsTrigger(true);
    return sphere;
}

void AdversaryFixture::SetLevel(int level) {
    PlayerPrefs::SetInt(ProgressKeys::Levels, level);
}

// Only the second frame is measured, as the straight-line distance between its two ends: a chaser
// going from z = 40 to 39.8 gives 0.2.
float AdversaryFixture::StepOfAFrame(const Component& enemy) {
    RunFrames(1);
    const Vector3 before = enemy.transform()->position();
    RunFrames(1);
    return Vector3::Distance(before, enemy.transform()->position());
}
