/*
 * Polls the rope keys each frame and passes on only their presses and releases: the swing by
 * direct call, the pull by named event, the anchor rope as one shot per press.
 */
#include "hero/RopeControls.h"

#include "hero/RopeFiringMechanic.h"
#include "hero/RopeThrow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

void RopeControls::Update() {
    if (swing) {
        if (Input::GetKeyDown(swingKey)) swing->RopeThrows();
        if (Input::GetKeyUp(swingKey)) swing->RopeThrowingfalse();
    }
    if (Input::GetKeyDown(pullKey)) gameObject()->SendEvent("Ropes");
    if (Input::GetKeyUp(pullKey)) gameObject()->SendEvent("DontRopeMove");
    if (anchorRope && Input::GetKeyDown(anchorKey)) {
        // The turn comes first because Throw reads its origin's forward axis at once.
        AimWithCamera();
        anchorRope->Throw();
    }
}

void RopeControls::AimWithCamera() {
    if (!aim) return;
    if (!camera_) camera_ = GameObject::FindWithTag("MainCamera");
    if (camera_) aim->SetRotation(camera_->transform()->rotation());
}
