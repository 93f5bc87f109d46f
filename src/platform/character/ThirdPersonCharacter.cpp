#include "platform/character/ThirdPersonCharacter.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kDamp = 0.1f;
// The ray starts this far above the soles, inside the character's own capsule.
constexpr float kRayLift = 0.1f;

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    return v - normal * Vector3::Dot(v, normal);
}
} // namespace

void ThirdPersonCharacter::Awake() {
    animator_ = GetComponent<Animator>();
    body_ = GetComponent<Rigidbody>();
    capsule_ = GetComponent<CapsuleCollider>();
    if (capsule_) {
        capsuleHeight_ = capsule_->height();
        capsuleCenter_ = capsule_->center();
    }
    checkDistance_ = groundCheckDistance;
    if (body_) {
        body_->SetConstraints(RigidbodyConstraints::FreezeRotation);
        if (agentOwnsPosition) body_->SetIsKinematic(true);
    }
    // Position comes from the agent or from the body, never from the animator applying root motion.
    if (animator_ && agentOwnsPosition) animator_->applyRootMotion = false;
}

void ThirdPersonCharacter::Move(Vector3 motion, bool crouch, bool jump) {
    const float dt = Time::deltaTime();
    if (motion.sqrMagnitude() > 1) motion = motion.normalized();
    Vector3 local = transform()->InverseTransformDirection(motion);
    CheckGroundStatus();
    local = ProjectOnPlane(local, groundNormal_);
    turn_ = (local.x == 0 && local.z == 0) ? 0 : std::atan2(local.x, local.z);
    forward_ = local.z;
    TurnToward(dt);
    if (!agentOwnsPosition) {
        if (grounded_)
            HandleGroundedMovement(crouch, jump);
        else
            HandleAirborneMovement();
    }
    ScaleCapsuleForCrouching(crouch && grounded_);
    UpdateAnimator(dt);
}

// The agent keeps an agent-driven character on its mesh, so only a free one looks for ground.
void ThirdPersonCharacter::CheckGroundStatus() {
    if (agentOwnsPosition) {
        grounded_ = true;
        groundNormal_ = Vector3::up();
        return;
    }
    RaycastHit hit;
    const Vector3 from = transform()->position() + Vector3::up() * kRayLift;
    if (Physics::Raycast(from, Vector3::down(), hit, kRayLift + checkDistance_, groundLayers,
                         QueryTriggerInteraction::Ignore)) {
        groundNormal_ = hit.normal;
        grounded_ = true;
        if (animator_) animator_->applyRootMotion = true;
    } else {
        grounded_ = false;
        groundNormal_ = Vector3::up();
        if (animator_) animator_->applyRootMotion = false;
    }
}

// Turns faster the slower the character goes, on top of what the clips turn.
void ThirdPersonCharacter::TurnToward(float dt) {
    const float rate = Mathf::Lerp(stationaryTurnSpeed, movingTurnSpeed, forward_);
    transform()->Rotate(Vector3(0, turn_ * rate * dt, 0));
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
    if (!jump || crouch || !body_ || !animator_) return;
    if (!animator_->GetCurrentAnimatorStateInfo(0).IsTag("Grounded")) return;
    const Vector3 v = body_->velocity();
    body_->SetVelocity(Vector3(v.x, jumpPower, v.z));
    grounded_ = false;
    animator_->applyRootMotion = false;
    checkDistance_ = 0.1f;
}

// Extra pull down while airborne; the ground check looks further once falling.
void ThirdPersonCharacter::HandleAirborneMovement() {
    if (!body_) return;
    const Vector3 extra = Physics::gravity() * gravityMultiplier - Physics::gravity();
    body_->AddForce(extra, ForceMode::Acceleration);
    checkDistance_ = body_->velocity().y < 0 ? groundCheckDistance : 0.01f;
}

void ThirdPersonCharacter::ScaleCapsuleForCrouching(bool crouch) {
    if (!capsule_ || crouch == crouching_) return;
    if (!crouch) {
        // Stay down under a low ceiling.
        const Vector3 head = transform()->position() + Vector3::up() * (capsuleHeight_ * 0.5f);
        if (Physics::Raycast(head, Vector3::up(), capsuleHeight_ * 0.5f, groundLayers,
                             QueryTriggerInteraction::Ignore))
            return;
    }
    crouching_ = crouch;
    capsule_->SetHeight(crouch ? capsuleHeight_ * 0.5f : capsuleHeight_);
    capsule_->SetCenter(crouch ? capsuleCenter_ * 0.5f : capsuleCenter_);
}

void ThirdPersonCharacter::UpdateAnimator(float dt) {
    if (!animator_) return;
    animator_->SetFloat("Forward", forward_, kDamp, dt);
    animator_->SetFloat("Turn", turn_, kDamp, dt);
    animator_->SetBool("Crouch", crouching_);
    animator_->SetBool("OnGround", grounded_);
    if (!grounded_ && body_) animator_->SetFloat("Jump", body_->velocity().y);
    // The leg ahead in the run cycle is the one a jump lands on.
    const float cycle =
        Mathf::Repeat(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime + runCycleLegOffset, 1);
    const float jumpLeg = (cycle < 0.5f ? 1.0f : -1.0f) * forward_;
    if (grounded_) animator_->SetFloat("JumpLeg", jumpLeg);
    animator_->SetSpeed(grounded_ && forward_ > 0 ? animSpeedMultiplier : 1);
}

// Root motion drives the body on the ground, keeping the fall speed the physics gives it.
void ThirdPersonCharacter::OnAnimatorMove() {
    if (agentOwnsPosition || !animator_ || !body_ || !grounded_) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    Vector3 v = animator_->deltaPosition() * (moveSpeedMultiplier / dt);
    v.y = body_->velocity().y;
    body_->SetVelocity(v);
}

void ThirdPersonCharacter::Inspect(Inspector& in) {
    in.Field("agentOwnsPosition", agentOwnsPosition);
    in.Field("grounded", grounded_);
    in.Field("forwardAmount", forward_);
    in.Field("turnAmount", turn_);
    in.Field("crouching", crouching_);
}
