#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;

// A mission enemy until the real adversaries arrive: it takes the hero's hits and, when its health
// is gone, switches off its "DestroyAble" object (taking it out of the director's count), awards
// 10 points and topples, leaving the scene shortly after.
class MissionStandIn : public Behaviour {
public:
    int health = 30;
    // Per hit, for punches, kicks, sword cuts, web balls and bullets alike.
    int damagePerHit = 10;
    Ref<GameObject> destroyableobject;

    void OnTriggerEnter(Collider& other) override;
    void Inspect(Inspector& out) override;

    // One hit of the given damage.
    void Hit(int damage);
    bool dead() const { return health <= 0; }

private:
    void Die();
};
