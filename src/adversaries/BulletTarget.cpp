#include "adversaries/BulletTarget.h"

#include "adversaries/EnemyKit.h"
#include "hero/HeroCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"

void BulletTarget::Start() {
    Object::Destroy(gameObject(), lifetime);
}

void BulletTarget::OnEnable() {
    Target = GameObject::FindWithTag("Player");
    body_ = Target ? Target->GetComponent<CapsuleCollider>() : nullptr;
}

// At the middle of his capsule, not at his feet.
void BulletTarget::Update() {
    if (!Target) return;
    const Vector3 aim = body_ && body_->enabled() ? body_->bounds().center : Target->transform()->position();
    EnemyKit::StepToward(*transform(), aim, Step);
}

// Two of the hero's colliders touching it in one step still take one bullet's damage.
void BulletTarget::OnTriggerEnter(Collider& other) {
    if (spent_ || !other.CompareTag("Player")) return;
    spent_ = true;
    if (HeroCtrl::_instance) HeroCtrl::_instance->Health(Damage);
    Object::Destroy(gameObject());
}

void BulletTarget::Inspect(Inspector& out) {
    out.FieldRef("Target", Target.get());
    out.Field("lifetime", lifetime);
}
