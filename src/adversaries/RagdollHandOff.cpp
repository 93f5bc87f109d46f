/*
 * Switches a body between animation and ragdoll: an event value of 1 turns the animator off and
 * the ragdoll on, 0 reverses both.
 */
#include "adversaries/RagdollHandOff.h"

#include "adversaries/EnemyKit.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

void RagdollHandOff::Start() {
    anim_ = GetComponentInChildren<Animator>();
    RegisterHandler("DisableRaggDoll", [this](int active) { HandOff(active != 0); });
}

void RagdollHandOff::HandOff(bool active) {
    if (anim_) anim_->SetEnabled(!active);
    EnemyKit::SetRagdoll(root.get(), active);
}
