#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
// The bones freed by a ragdoll: every body of the hierarchy but the hero's own at its root.
template <typename Fn> void ForEachRagdollBone(const std::vector<Transform*>& bones, Fn&& fn) {
    for (size_t i = 1; i < bones.size(); ++i)
        if (auto* body = bones[i]->GetComponent<Rigidbody>()) fn(*body, bones[i]->GetComponent<Collider>());
}
} // namespace

void HeroCtrl::StartRagdoll() {
    startRagdoll = true;
    a->SetCullingMode(AnimatorCullingMode::AlwaysAnimate);
    a->SetEnabled(false);
    const Vector3 launch = rb->velocity() + hero->forward() * v * 2.0f + hero->right() * h * 2.0f;
    rb->SetIsKinematic(true);
    // The capsule follows the hips and would shove the freed bones apart; as a trigger it still
    // meets the world's trigger volumes.
    col->SetIsTrigger(true);
    Physics::IgnoreLayerCollision(LayerMask::Ragdoll, LayerMask::Ragdoll, true);
    ForEachRagdollBone(bones, [&launch](Rigidbody& body, Collider* collider) {
        body.SetIsKinematic(false);
        if (collider) collider->SetIsTrigger(false);
        body.SetDrag(0);
        body.SetVelocity(Vector3(launch.x, launch.y - 3.0f, launch.z));
    });
    startRagdoll = false;
    StartCoroutine(JustHolster());
    baseState = BaseState::PhysX;
}

void HeroCtrl::_PhysX() {
    if (endRagdoll) EndRagdoll(1);
    auto* hipBody = rootB ? rootB->GetComponent<Rigidbody>() : nullptr;
    // A rig without a hip body has nothing to follow or to come to rest; the climb key still ends it.
    if (!hipBody) {
        if (doClimb) EndRagdoll(1);
        return;
    }
    FollowHips();
    const float speed = hipBody->velocity().magnitude();
    if (speed <= endRagForce && grounded) {
        hipBody->SetVelocity(Vector3::zero());
        a->SetInteger("RandomM", 1);
        MainRotationRagDoll(-2);
        EndRagdoll(1);
    } else if (doClimb) {
        MainRotationRagDoll(-2);
        EndRagdoll(1);
    }
}

// Moving the hero drags the bones below him; the hips go back where physics had them.
void HeroCtrl::FollowHips() {
    const Vector3 p = rootB->position();
    hero->SetPosition(Vector3::Lerp(hero->position(), p, Mathf::Clamp01(Time::deltaTime() * 100.0f)));
    rootB->SetPosition(p);
}

void HeroCtrl::MainRotationRagDoll(float f) {
    const Vector3 target = rootB->position() + rootB->right() * f;
    hero->LookAt(Vector3(target.x, hero->position().y, target.z));
}

void HeroCtrl::EndRagdoll(int s) {
    rb->SetIsKinematic(false);
    col->SetIsTrigger(false);
    ForEachRagdollBone(bones, [](Rigidbody& body, Collider* collider) {
        body.SetIsKinematic(true);
        if (collider) collider->SetIsTrigger(true);
    });
    a->SetEnabled(true);
    // The machine still sits in the fall that started the ragdoll: left there, the fall check
    // would start another one as soon as the stand-up transition ends. It starts afresh instead.
    a->SetRuntimeAnimatorController(a->runtimeAnimatorController());
    a->SetCullingMode(AnimatorCullingMode::CullUpdateTransforms);
    a->SetBool("StandUp", true);
    a->SetInteger("RandomM", s);
    endRagdoll = false;
    baseState = BaseState::Base;
    EnterWaterIfInside();
}
