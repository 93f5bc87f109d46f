#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/LayerMask.h"

class Animator;
class CapsuleCollider;
class Rigidbody;

// The third-person character motor: given a wished world motion (length 1 or more = full speed),
// it turns the character toward it and drives the locomotion machine's parameters ("Forward",
// "Turn", "OnGround", "Crouch", "Jump", "JumpLeg"). On its own it moves the body by the clips' root
// motion, checks the ground and pulls harder in the air; with `agentOwnsPosition` a navigation
// agent places the character and the motor only turns and animates it (the body kinematic).
class ThirdPersonCharacter : public Behaviour {
public:
    // Degrees per second while moving and while standing.
    float movingTurnSpeed = 360;
    float stationaryTurnSpeed = 180;
    // Metres per second up at the start of a jump.
    float jumpPower = 6;
    float gravityMultiplier = 2;
    // Fraction of the run cycle between the legs, for the leg a jump starts from.
    float runCycleLegOffset = 0.2f;
    float moveSpeedMultiplier = 1;
    float animSpeedMultiplier = 1;
    // How far below the feet ground still counts.
    float groundCheckDistance = 0.3f;
    int groundLayers = LayerMask::Ground;
    bool agentOwnsPosition = false;

    void Awake() override;
    void OnAnimatorMove() override;
    void Inspect(Inspector& in) override;

    void Move(Vector3 motion, bool crouch, bool jump);

    bool isGrounded() const { return grounded_; }
    float forwardAmount() const { return forward_; }
    float turnAmount() const { return turn_; }
    bool crouching() const { return crouching_; }

private:
    void CheckGroundStatus();
    void TurnToward(float dt);
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void ScaleCapsuleForCrouching(bool crouch);
    void UpdateAnimator(float dt);

    Ref<Animator> animator_;
    Ref<Rigidbody> body_;
    Ref<CapsuleCollider> capsule_;
    float capsuleHeight_ = 0;
    Vector3 capsuleCenter_;
    float checkDistance_ = 0;
    Vector3 groundNormal_ = Vector3::up();
    bool grounded_ = true;
    bool crouching_ = false;
    float forward_ = 0;
    float turn_ = 0;
};
