#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class CapsuleCollider;
class GameObject;

// The enemies' homing bullet: flies at the hero's body 2.5 units per 1/50 s, takes 5 health from
// him on contact and goes. One that has not reached him within `lifetime` seconds goes too.
class BulletTarget : public Behaviour {
public:
    Ref<GameObject> blood;
    Ref<GameObject> Target;
    float lifetime = 4;

    static constexpr float Step = 2.5f;
    static constexpr int Damage = 5;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(Inspector& out) override;

private:
    Ref<CapsuleCollider> body_;
    bool spent_ = false;
};
