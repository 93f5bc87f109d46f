#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class FollowTarget;
class Transform;

// Keeps the camera rig behind and above a character. While the character stands still the idle
// orbit lets the look axis circle the camera around him instead of turning him; once he moves the
// camera eases back behind him and hands the look axis back.
class FollowCamera : public Behaviour {
public:
    Ref<Transform> target;
    // Rig height above the target's origin (lowered while swinging on a rope).
    float height = 2.5f;
    float distance = 4.5f;
    // Height above the target's origin of the point the camera looks at.
    float lookHeight = 1.5f;
    // Rate (per second) at which the yaw eases behind the moving target.
    float turnSpeed = 6;
    bool idleOrbit = true;
    // Degrees per second per unit of the look axis while orbiting.
    float idleOrbitSpeed = 120;
    // Within this many degrees of the target's facing the easing counts as done.
    float settledAngle = 3;

    // Follows the character's transform; when it implements FollowTarget it also gets the idle orbit.
    void Follow(Component* character);

    void Awake() override;
    void LateUpdate() override;
    void Inspect(Inspector& in) override;

    float yaw() const { return yaw_; }
    bool orbiting() const { return orbiting_; }

private:
    FollowTarget* subject() const;
    void UpdateYaw(float dt);
    void Place();

    Ref<Component> subjectComponent_;
    FollowTarget* subject_ = nullptr;
    float yaw_ = 0;
    bool orbiting_ = false;
};
