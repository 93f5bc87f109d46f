#pragma once
#include <string>

#include "EngineFixture.h"
#include "content/adversaries/EnemyRig.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"

class Collider;
class HeroCtrl;
class UIManager;

// A small scene for the adversaries: the hero of the game's rig, the director with its wanted bar
// and stars, the score keeper, the hit and web sounds, enemies on the enemy rig, and volumes of any
// tag to touch them with as the hero's fists, bullets and web balls do.
class AdversaryFixture : public EngineFixture {
protected:
    void SetUp() override;

    // A trigger volume tagged `tag` at `at`; its collider is what an enemy's handlers are given.
    Collider* Volume(const std::string& tag, const Vector3& at = {0, -50, 0});
    // The level index the enemies read.
    void SetLevel(int level);
    // How far `enemy` moves in a frame once a first frame has settled it.
    float StepOfAFrame(const Component& enemy);

    // An enemy of class T on the enemy rig at `at`, with its count object, awake.
    template <class T> T* Enemy(const Vector3& at, int health, int damage) {
        T* enemy = nullptr;
        {
            ConstructionScope scope;
            EnemyRig::Parts parts = EnemyRig::Build("Gunman", "Police", at, 0, EnemyRig::Look{});
            enemy = parts.rig.root->AddComponent<T>();
            enemy->CurrentHealth = health;
            enemy->Damadge = damage;
            enemy->SPider = parts.web;
            Configure(*enemy, parts);
        }
        return enemy;
    }

    GameObject* hero = nullptr;
    HeroCtrl* heroCtrl = nullptr;
    UIManager* director = nullptr;

private:
    template <class T> void Configure(T& enemy, EnemyRig::Parts& parts) {
        if constexpr (requires { enemy.destroyableobject; })
            enemy.destroyableobject = EnemyRig::AddCountObject(parts.rig.root);
        if constexpr (requires { enemy.bulletSpawnpoint; }) enemy.bulletSpawnpoint = parts.muzzle;
    }
};
