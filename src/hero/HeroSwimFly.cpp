#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

// Swimming and flying steer the body's velocity directly, along the camera's view.

Vector3 HeroCtrl::CameraForward() const {
    return cam ? cam->transform()->forward() : hero->forward();
}

void HeroCtrl::Floating(float distToSurf, Vector3 liftVec) {
    const Vector3 target = distToSurf > offsetToSurf ? liftVec : -liftVec;
    rb->SetVelocity(Vector3::Lerp(rb->velocity(), target, 2 * Time::deltaTime()));
}

void HeroCtrl::TurnWhileFree(float dt) {
    if (mX != 0) hero->Rotate(Vector3(0, mX * dt * diveRotSpeed * 55, 0), Space::Self);
}

void HeroCtrl::_Swim() {
    const float dt = Time::deltaTime();
    const float depth = distY - hero->position().y;
    Floating(depth, liftVector);
    a->SetFloat("WaterLevel", depth);
    rb->SetDrag(waterDrag);
    TurnWhileFree(dt);
    if (h == 0 && v == 0) return;
    if (depth >= offsetToSurf)
        rb->SetVelocity(Vector3::Normalize(hero->right() * h + CameraForward() * v) * swimSpeed);
    else if (grounded)
        rb->SetVelocity(Vector3::Normalize(hero->right() * h + hero->forward() * v) * swimSpeed);
    else
        SwimAtSurface();
}

// Above the float depth the hero swims where the stick points while the buoyancy draws him back
// down to it; drawing toward the negated sum, as the float step alone does, swam him backward.
void HeroCtrl::SwimAtSurface() {
    const Vector3 stroke = Vector3::Normalize(hero->right() * h + hero->forward() * v) * swimSpeed;
    rb->SetVelocity(Vector3::Lerp(rb->velocity(), stroke - liftVector, 2 * Time::deltaTime()));
}

void HeroCtrl::_Fly() {
    const float dt = Time::deltaTime();
    rb->SetDrag(flyDrag);
    TurnWhileFree(dt);
    if (doFly) {
        rb->SetUseGravity(true);
        if (animCtrl.baseC) {
            rb->SetDrag(baseDrag);
            a->SetRuntimeAnimatorController(animCtrl.baseC);
            // Fresh, as on leaving the water: no stale fall may start a ragdoll on landing.
            st = a->GetCurrentAnimatorStateInfo(0);
            baseState = BaseState::Base;
        }
    }
    if (h == 0 && v == 0) return;
    if (grounded) {
        // Moving along the ground for a while takes off again.
        groundTime += dt;
        if (groundTime > 0.6f) {
            rb->SetVelocity(Vector3::Lerp(Vector3::zero(), Vector3::up() * 22, Mathf::Min(groundTime, 1.0f)));
            groundTime = 0;
        }
        return;
    }
    rb->SetVelocity(Vector3::Normalize(hero->right() * h + CameraForward() * v) * flySpeed);
}

void HeroCtrl::DiveRotation(float speed) {
    const float angle = Vector3::Angle(CameraForward(), hero->up());
    float target = angle < 150 ? angle - 90 : 140;
    if (grounded) target = 0;
    curAngle = Mathf::Lerp(curAngle, target, Time::deltaTime() * speed);
    TiltHips();
}

// Pitches the hips forward about the hero's right axis by the tilt, on top of this frame's pose.
// In a frame that ran no animation step the hips still hold last frame's tilted pose; the tilt
// then starts again from the pose under it.
void HeroCtrl::TiltHips() {
    if (!rootB) return;
    const bool stale = hipsTiltedLast && rootB->localRotation() == hipsTilted;
    if (!stale) hipsPose = rootB->localRotation();
    hipsTiltedLast = false;
    if (curAngle <= 5) {
        if (stale) rootB->SetLocalRotation(hipsPose);
        return;
    }
    const Transform* parent = rootB->parent();
    const Quaternion parentRotation = parent ? parent->rotation() : Quaternion::identity();
    const Quaternion posed = parentRotation * hipsPose;
    rootB->SetRotation(Quaternion::AngleAxis(curAngle, hero->right()) * posed);
    hipsTilted = rootB->localRotation();
    hipsTiltedLast = true;
}
