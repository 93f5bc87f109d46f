#include "platform/character/FollowCamera.h"

#include "platform/character/FollowTarget.h"
#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

void FollowCamera::Follow(Component* character) {
    target = character ? character->transform() : nullptr;
    subjectComponent_ = character;
    subject_ = dynamic_cast<FollowTarget*>(character);
    if (target) yaw_ = target->eulerAngles().y;
}

void FollowCamera::Awake() {
    if (target) yaw_ = target->eulerAngles().y;
}

FollowTarget* FollowCamera::subject() const {
    return subjectComponent_ ? subject_ : nullptr;
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    UpdateYaw(Time::deltaTime());
    Place();
}

void FollowCamera::UpdateYaw(float dt) {
    FollowTarget* s = subject();
    const Vector2 move = s ? s->MoveInput() : Vector2(1, 0);
    const bool still = move.x == 0 && move.y == 0;
    if (idleOrbit && s && still) {
        s->SetLookTurning(false);
        orbiting_ = true;
        yaw_ += Input::GetAxis("Mouse X") * idleOrbitSpeed * dt;
        return;
    }
    const float targetYaw = target->eulerAngles().y;
    yaw_ = Mathf::LerpAngle(yaw_, targetYaw, turnSpeed * dt);
    if (orbiting_ && Mathf::Abs(Mathf::DeltaAngle(yaw_, targetYaw)) <= settledAngle) {
        orbiting_ = false;
        s->SetLookTurning(true);
    }
}

void FollowCamera::Place() {
    const Vector3 pivot = target->position();
    const Vector3 position =
        pivot + Vector3(0, height, 0) - Quaternion::Euler(0, yaw_, 0) * Vector3::forward() * distance;
    Transform* t = transform();
    t->SetPosition(position);
    t->LookAt(pivot + Vector3(0, lookHeight, 0));
}

void FollowCamera::Inspect(Inspector& in) {
    in.FieldRef("target", target.get());
    in.Field("height", height);
    in.Field("distance", distance);
    in.Field("lookHeight", lookHeight);
    in.Field("turnSpeed", turnSpeed);
    in.Field("idleOrbit", idleOrbit);
    in.Field("idleOrbitSpeed", idleOrbitSpeed);
    in.Field("yaw", yaw_);
    in.Field("orbiting", orbiting_);
}
