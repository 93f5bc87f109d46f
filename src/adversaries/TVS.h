#pragma once
#include <vector>

#include "adversaries/TouchSet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class Animator;
class Collider;
class GameObject;
class Image;
class Transform;

// The boss: dormant until the mission director enables it, then it chases and fires like a mission
// gunman. At half health in the boss mission it hands over to `otherenemy` and leaves; at 0 it
// dies and wins the mission. A web ball stuns it for `stunSeconds`.
class TVS : public Behaviour {
public:
    enum class DestroyEnemy { Attack = 0, destroy = 1 };

    Ref<Image> Healthbar;
    Ref<GameObject> otherenemy;
    Ref<GameObject> vehcile;

private:
    bool movetovehicel = false;
    bool deathicon = false;

public:
    Ref<GameObject> destroyableobject;
    Ref<GameObject> target;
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
    int maxhealth = 0;
    Ref<Transform> playeroot;
    PrefabRef bullet;
    Ref<Transform> bulletSpawnpoint;
    Ref<Animator> anim;

private:
    Ref<GameObject> player;
    float distance = 0;

public:
    float mindistance = 0;
    float maxDistance = 0;
    DestroyEnemy destroyenemy = DestroyEnemy::Attack;
    // Scene tunables: how long a web ball stuns it, how long its body lies.
    float stunSeconds = 4;
    float corpseSeconds = 8;
    // The fists ("TvsPunch" volumes, right then left), on only while a punch clip strikes.
    std::vector<Ref<Collider>> fists;

    static constexpr int HandOverHealth = 50;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Inspect(Inspector& out) override;

    void Health(int a);
    void Shoot1();
    void DisableRaggDoll(bool active);
    void PunchColliderRight();
    void PunchColliderRightoff();
    void PunchColliderLeft();
    void PunchColliderLefttoff();

    bool attacking() const { return Attack; }
    bool handedOver() const { return !movetovehicel; }

private:
    void Fight();
    void ChaseBand();
    void FiringRange();
    void LostContact();
    void HandOver();
    void Escape();
    void Die();
    Coroutine Stunned();
    void SwitchFist(size_t index, bool on);
    void FistsOffOutsidePunch();

    bool dead_ = false;
    TouchSet touching_;
};
