#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/LayerMask.h"

class FollowTarget;
class Transform;

// Keeps the camera rig behind and above a character. While the character stands still the idle
// orbit lets the look axis circle the camera around him instead of turning him; once he moves the
// camera eases back behind him and hands the look axis back. The vertical look axis tilts the
// camera about the point it looks at, within limits (invert Y and sensitivity are the input
// layer's, so the axis arrives already turned the player's way).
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
    // Degrees per second per unit of the vertical look axis; looking up is a negative pitch.
    float pitchSpeed = 120;
    float minPitch = -25;
    float maxPitch = 60;
    // The camera stays this far above the character's feet when the view tilts up.
    float groundClearance = 0.3f;
    // At full pull-back (a wall run, a swing) the camera is this much farther out, and it eases
    // there and back at pullBackRate per second.
    float pullBackShare = 0.6f;
    float pullBackRate = 2.5f;
    // What the camera keeps out of: solid scenery, not cars, people, hit volumes, water or the street
    // furniture (a lamp post passing between it and the hero must not snap it in).
    int blockingLayers =
        LayerMask::Ground & ~LayerMask::Of({LayerMask::Cars, LayerMask::Pedestrians, LayerMask::Furniture});
    // Radius of the sphere cast from the character's head toward the camera, and the gap kept
    // in front of what it hits.
    float collisionRadius = 0.25f;
    float collisionGap = 0.1f;
    // Metres per second at which the camera eases back out once the way is clear again.
    float collisionEaseOut = 3;

    // Follows the character's transform; when it implements FollowTarget it also gets the idle orbit.
    void Follow(Component* character);
    // Turns the view to `yaw` degrees; it stays there while the character stands still and eases
    // behind him once he moves (a scene's opening view).
    void LookToward(float yaw);

    void Awake() override;
    void LateUpdate() override;
    void Inspect(Inspector& in) override;

    float yaw() const { return yaw_; }
    // Degrees below the horizontal that the camera looks, 0 looking level.
    float pitch() const;
    float pullBack() const { return pullBack_; }
    // How far from the point it looks at the camera stands now, after keeping out of walls.
    float reach() const { return reach_; }
    bool orbiting() const { return orbiting_; }

private:
    FollowTarget* subject() const;
    void UpdateYaw(float dt);
    void UpdatePitch(float dt);
    void UpdatePullBack(float dt);
    float RestPitch() const;
    void Place(float dt);
    float ClearReach(const Vector3& from, const Vector3& dir, float wanted) const;

    Ref<Component> subjectComponent_;
    FollowTarget* subject_ = nullptr;
    float yaw_ = 0;
    // The player's tilt on top of the pitch that height and distance give.
    float pitchOffset_ = 0;
    float pullBack_ = 0;
    // How much nearer than wanted a wall holds the camera; eases to 0 once the way clears.
    float pulledIn_ = 0;
    float reach_ = 0;
    bool yawChosen_ = false;
    bool orbiting_ = false;
};
