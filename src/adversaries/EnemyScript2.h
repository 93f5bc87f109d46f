#pragma once
#include "adversaries/TouchSet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class GameObject;
class Image;
class Transform;

// The fleeing bag robber: never fights; its route runner carries it to its finish, where the
// mission is lost. Killed, it drops the bag for the hero to take back.
class EnemyScript2 : public Behaviour {
public:
    enum class DestroyEnemy { Attack = 0, destroy = 1 };

    Ref<Image> Healthbar;
    Ref<GameObject> Arrow;
    Ref<GameObject> Bag;
    Ref<GameObject> YOulose;

private:
    bool deathicon = false;

public:
    Ref<GameObject> destroyableobject;
    Ref<GameObject> SPider;
    int Damadge = 0;
    int CurrentHealth = 0;
    int maxhealth = 0;
    Ref<Animator> anim;
    Ref<Transform> playerRoot;
    DestroyEnemy destroyenemy = DestroyEnemy::Attack;
    // Scene tunable: how long the body lies before it goes.
    float corpseSeconds = 8;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Inspect(Inspector& out) override;

    void Health(int a);
    void DisableRagdoll(bool active);
    bool dead() const { return dead_; }

private:
    void TakeWeb(GameObject& ball);
    void Escape();
    void Die();
    void DropBag();

    bool dead_ = false;
    TouchSet touching_;
};
