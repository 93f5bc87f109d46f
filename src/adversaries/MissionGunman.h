#pragma once
#include <vector>

#include "adversaries/TouchSet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class Animator;
class GameObject;
class Image;
class Transform;

// What the mission gunmen have in common: they chase the hero inside `maxDistance`, fire inside
// `mindistance`, show their health on a bar, wrap up in a web ball and die by the mission's rules.
// `EnemyScript1`, `EnemyScript3` and `EnemyScript4` differ in the few rules their `Traits` name.
class MissionGunman : public Behaviour {
public:
    enum class DestroyEnemy { Attack = 0, destroy = 1 };

    Ref<Image> Healthbar;

protected:
    std::vector<Ref<GameObject>> Enemies;

public:
    std::vector<Ref<Animator>> Audience;

protected:
    bool level7enemyrun = false;
    bool deathicon = false;

public:
    Ref<GameObject> destroyableobject;
    Ref<GameObject> target;
    Ref<GameObject> SPider;

protected:
    std::vector<Ref<GameObject>> police;

public:
    float DestroyEnemyDistance = 0;
    int Damadge = 0;

protected:
    bool Attack = false;

public:
    int CurrentHealth = 0;
    int maxhealth = 0;
    Ref<Transform> playeroot;
    PrefabRef bullet;
    Ref<Transform> bulletSpawnpoint;
    Ref<Animator> anim;

protected:
    Ref<GameObject> player;
    float distance = 0;

public:
    float mindistance = 0;
    float maxDistance = 0;
    DestroyEnemy destroyenemy = DestroyEnemy::Attack;

    // Scene tunables: the height rule's threshold and the height it sets (at or below the threshold
    // for the floor snap, at or above it for the ceiling), and how long the body lies before it goes.
    float heightLimit;
    float heightSet;
    float corpseSeconds = 8;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Inspect(Inspector& out) override;

    void Health(int a);
    void Shoot1();
    void DisableRaggDoll(bool active);

    bool attacking() const { return Attack; }
    bool dead() const { return dead_; }

    // What sets one gunman class apart from the others.
    enum class HeightRule { Floor, Ceiling, None };
    struct Traits {
        HeightRule height = HeightRule::Floor;
        // Whether each part is there at all.
        bool chaseBand = true;
        bool levelDeathRules = true;
        bool meleeReaction = true;
        bool firesOnlyEngaged = false;
        // Levels whose chase band stops the own route runner.
        std::vector<int> chaseStopsRunner{1, 2, 7, 8, 9};
        float chaseStep = 0.2f;
        bool webMovesCapsule = true;
        Vector3 webCapsuleCenter{0, 0, 0.17f};
    };

protected:
    explicit MissionGunman(Traits traits);

private:
    void ApplyHeightRule();
    void SendBystandersRunning();
    void ChaseBand();
    void FiringRange();
    void LostContact();
    void BeyondFiringRange();
    void TakeWeb(GameObject& ball);
    void Die();
    void WinAsLizard();
    void Register();

    Traits traits_;
    bool dead_ = false;
    TouchSet touching_;
};
