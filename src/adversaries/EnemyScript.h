#pragma once
#include <vector>

#include "adversaries/TouchSet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class Animator;
class NavMeshAgent;
class GameObject;
class Transform;

// The police officer of the wanted level (and the zombie of the creature mission): closes in on
// the hero, fires from inside its band, gives the chase up with every "Police1" officer once the
// hero is `DestroyEnemyDistance` away, and raises the wanted level when it dies.
class EnemyScript : public Behaviour {
public:
    enum class DestroyEnemy { Attack = 0, destroy = 1 };

private:
    bool death = false;

public:
    Ref<GameObject> SPider;

private:
    std::vector<Ref<GameObject>> police;

public:
    float DestroyEnemyDistance = 0;
    int Damadge = 0;

private:
    bool Attack = false;

public:
    int CurrentHealth = 0;
    Ref<Transform> playeroot;
    PrefabRef bullet;
    Ref<Transform> bulletSpawnpoint;

private:
    Ref<Animator> anim;
    Ref<NavMeshAgent> nav;
    Ref<GameObject> player;
    float distance = 0;

public:
    float mindistance = 0;
    float maxDistance = 0;
    DestroyEnemy destroyenemy = DestroyEnemy::Attack;
    // Scene tunables: the height ceiling and the height it sets, how long the body lies.
    float heightLimit = 20.1f;
    float heightSet = 20;
    float corpseSeconds = 8;

    static constexpr const char* ZombieCopy = "ZombieHulk@run(Clone)";

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Inspect(Inspector& out) override;

    void Health(int a);
    void Shoot();
    void DisableRaggDoll(bool active);

    bool attacking() const { return Attack; }
    bool dead() const { return !death; }
    // Points for an officer killed at the wanted level `wanted`.
    static int KillPoints(int wanted);

private:
    void ApplyCeiling();
    void Fire();
    void CloseIn();
    void GiveUp();
    void TakeWeb(GameObject& ball);

    TouchSet touching_;
    // Where the agent was last sent; it is sent anew once the hero has moved on from there.
    Vector3 planned_{1e9f, 1e9f, 1e9f};
};
