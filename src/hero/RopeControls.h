#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"

class GameObject;
class RopeFiringMechanic;
class RopeThrow;
class Transform;

// The player's rope keys, which the on-screen rope buttons hold too: the swing while its key is
// held, the rope pull while its key is held, and the anchor rope fired where the camera looks.
class RopeControls : public Behaviour {
public:
    KeyCode swingKey = KeyCode::R;
    KeyCode pullKey = KeyCode::T;
    KeyCode anchorKey = KeyCode::F;
    Ref<RopeThrow> swing;
    Ref<RopeFiringMechanic> anchorRope;
    // The anchor rope's origin on the hero, turned to the camera's view before each shot.
    Ref<Transform> aim;

    void Update() override;

private:
    void AimWithCamera();
    Ref<GameObject> camera_;
};
