#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class Transform;

// Hands an enemy's body to its ragdoll when the death clip's "DisableRaggDoll" event comes, and
// stops the machine that would pose the freed bones every frame. The enemy's script removes itself
// at death, so its own handler is gone by then; this one stays with the body until the corpse goes.
class RagdollHandOff : public Behaviour {
public:
    Ref<Transform> root;

    void Start() override;

    void HandOff(bool active);

private:
    Ref<Animator> anim_;
};
