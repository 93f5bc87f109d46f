/*
 * Each LateUpdate eases the yaw, tilt and pull-back, then places the camera on a line running back
 * from a point above the target's origin. A FollowTarget supplies the move input that chooses
 * between idle orbit and easing behind, and has its look turning switched off and on to match.
 * Other components are followed without the orbit. Place comes last because it reads what the
 * other three steps have set.
 */
#include "platform/character/FollowCamera.h"

#include <cmath>

#include "platform/character/FollowTarget.h"
#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void FollowCamera::Follow(Component* character) {
    // The one it leaves gets its look turning back, whatever the idle orbit was doing.
    if (FollowTarget* previous = subject(); previous && orbiting_) previous->SetLookTurning(true);
    orbiting_ = false;
    target = character ? character->transform() : nullptr;
    subjectComponent_ = character;
    // Null when the character is no FollowTarget; the camera then only eases behind its transform.
    subject_ = dynamic_cast<FollowTarget*>(character);
    if (target) yaw_ = target->eulerAngles().y;
}

// Call it after Follow, which resets the yaw and ends the orbit. yawChosen_ keeps Awake from
// overwriting the angle, and orbiting_ makes UpdateYaw hand look turning back once the view has
// settled.
void FollowCamera::LookToward(float yaw) {
    yaw_ = yaw;
    yawChosen_ = true;
    orbiting_ = subject() != nullptr;
}

void FollowCamera::Awake() {
    if (target && !yawChosen_) yaw_ = target->eulerAngles().y;
}

// The raw pointer is used only while the Ref beside it still tests true.
FollowTarget* FollowCamera::subject() const {
    return subjectComponent_ ? subject_ : nullptr;
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    UpdateYaw(Time::deltaTime());
    UpdatePitch(Time::deltaTime());
    UpdatePullBack(Time::deltaTime());
    Place(Time::deltaTime());
}

void FollowCamera::UpdateYaw(float dt) {
    FollowTarget* s = subject();
    // Without a subject a made-up move input stands in, so the camera never counts as still and
    // always eases behind.
    const Vector2 move = s ? s->MoveInput() : Vector2(1, 0);
    const bool still = move.x == 0 && move.y == 0;
    if (idleOrbit && s && still) {
        s->SetLookTurning(false);
        orbiting_ = true;
        yaw_ += Input::GetAxis("Mouse X") * idleOrbitSpeed * dt;
        return;
    }
    const float targetYaw = target->eulerAngles().y;
    // At 60 frames a second each step closes 6/60, a tenth, of the gap: 90 degrees off becomes 81.
    yaw_ = Mathf::LerpAngle(yaw_, targetYaw, turnSpeed * dt);
    // Look turning returns only when the view is nearly behind him; from 90 degrees that takes
    // about 33 such frames.
    if (orbiting_ && Mathf::Abs(Mathf::DeltaAngle(yaw_, targetYaw)) <= settledAngle) {
        orbiting_ = false;
        if (s) s->SetLookTurning(true);
    }
}

// Mouse up looks up: the camera sinks behind the character and tilts toward the sky.
void FollowCamera::UpdatePitch(float dt) {
    pitchOffset_ -= Input::GetAxis("Mouse Y") * pitchSpeed * dt;
    const float rest = RestPitch();
    // Limits the total pitch by clamping the offset. With the defaults the rest pitch is about
    // 12.5, so the offset stays within about -37.5 to 47.5, and pushing past a limit stores
    // nothing up.
    pitchOffset_ = Mathf::Clamp(pitchOffset_, minPitch - rest, maxPitch - rest);
}

void FollowCamera::UpdatePullBack(float dt) {
    const FollowTarget* s = subject();
    const float wanted = s ? Mathf::Clamp01(s->CameraPullBack()) : 0.0f;
    // At 2.5 per second the full way from 0 to 1 takes 0.4 seconds.
    pullBack_ = Mathf::MoveTowards(pullBack_, wanted, pullBackRate * dt);
}

float FollowCamera::RestPitch() const {
    return std::atan2(height - lookHeight, distance) * Mathf::Rad2Deg;
}

float FollowCamera::pitch() const {
    return RestPitch() + pitchOffset_;
}

void FollowCamera::Place(float dt) {
    const Vector3 lookAt = target->position() + Vector3(0, lookHeight, 0);
    const float tilt = pitch();
    // By default about 4.61, growing to about 7.38 at full pull-back.
    float wanted = std::sqrt(distance * distance + (height - lookHeight) * (height - lookHeight)) *
                   (1 + pullBackShare * pullBack_);
    // Looking up brings the camera in rather than under the ground.
    const float drop = std::sin(tilt * Mathf::Deg2Rad);
    // At a tilt of -25 degrees this allows 1.2 / 0.423, about 2.84, which leaves the camera 0.3
    // above the target's origin.
    if (drop < 0) wanted = Mathf::Min(wanted, (lookHeight - groundClearance) / -drop);
    const Vector3 back = -(Quaternion::Euler(tilt, yaw_, 0) * Vector3::forward());
    const float clear = ClearReach(lookAt, back, wanted);
    // Snap in at once (never a frame inside a wall), ease back out; the pull-back keeps its own pace.
    pulledIn_ = Mathf::Max(wanted - clear, Mathf::MoveTowards(pulledIn_, 0, collisionEaseOut * dt));
    reach_ = wanted - pulledIn_;
    Transform* t = transform();
    t->SetPosition(lookAt + back * reach_);
    t->LookAt(lookAt);
}

// Moving bodies (people, loose props) are passed through: the cast goes on from just past them.
float FollowCamera::ClearReach(const Vector3& from, const Vector3& dir, float wanted) const {
    constexpr int kMaxSkips = 4;
    float travelled = 0;
    RaycastHit hit;
    for (int i = 0; i <= kMaxSkips; ++i) {
        const Vector3 origin = from + dir * travelled;
        if (!Physics::SphereCast(origin, collisionRadius, dir, hit, wanted - travelled, blockingLayers,
                                 QueryTriggerInteraction::Ignore))
            return wanted;
        // A collider with no rigidbody, or a kinematic one, counts as scenery and blocks.
        const bool moving = hit.rigidbody && !hit.rigidbody->isKinematic();
        if (!moving) return Mathf::Max(0.0f, travelled + hit.distance - collisionGap);
        // A moving body hit at 1.0 restarts the cast at 1.25.
        travelled += hit.distance + collisionRadius;
        if (travelled >= wanted) return wanted;
    }
    // After five moving bodies in a row the way is taken as clear, which bounds the casts per
    // frame.
    return wanted;
}

void FollowCamera::Inspect(Inspector& in) {
    in.FieldRef("target", target.get());
    in.Field("height", height);
    in.Field("distance", distance);
    in.Field("lookHeight", lookHeight);
    in.Field("turnSpeed", turnSpeed);
    in.Field("idleOrbit", idleOrbit);
    in.Field("idleOrbitSpeed", idleOrbitSpeed);
    in.Field("pitchSpeed", pitchSpeed);
    in.Field("minPitch", minPitch);
    in.Field("maxPitch", maxPitch);
    in.Field("yaw", yaw_);
    in.Field("pitchOffset", pitchOffset_);
    in.Field("orbiting", orbiting_);
}
