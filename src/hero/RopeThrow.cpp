/*
 * Runs the swing from a few flags, animation states and physics steps. RopeThrows switches the
 * HeroCtrl off and clears canRope, which stays false while a swing runs, so FixedUpdate calls
 * Swing as long as wallroop holds. RopeThrowingfalse or the release state sets canRope again, and
 * Startmain stops the body, turns its gravity on and returns control. The swing's own gravity is a
 * correction added on top of the scene's, so it acts only while the body uses gravity.
 */
#include "hero/RopeThrow.h"

#include "hero/HeroCtrl.h"
#include "hero/RopeLine.h"
#include "platform/anim/Animator.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

Ref<RopeThrow> RopeThrow::_instance;
bool RopeThrow::canRope = true;

// The statics outlive any one hero, so a registered callback puts them back to their starting
// values.
const bool RopeThrow::sharedReset = StaticState::Register([] {
    _instance.reset();
    canRope = true;
});

namespace {
constexpr float kCameraHeight = 2.5f;
constexpr float kSwingCameraHeight = 0.8f;
const Vector3 kReleaseGravity(0, -20, 0);
const Vector3 kSwingStartGravity(0, -2, 0);
} // namespace

void RopeThrow::Awake() {
    spiderroopfalse = true;
    // The first instance to wake keeps the shared reference.
    if (!_instance) _instance = this;
    wallroop = true;
    rb = GetComponent<Rigidbody>();
    anim = GetComponent<Animator>();
    canRope = true;
    RegisterHandler("RopeThrows", [this] { RopeThrows(); });
    RegisterHandler("RopeActive", [this] { RopeActive(); });
    RegisterHandler("RopeThrowing", [this] { RopeThrowing(); });
    RegisterHandler("RopeThrowingfalse", [this] { RopeThrowingfalse(); });
    RegisterHandler("Startmain", [this] { Startmain(); });
}

// The camera rig exists by the first frame; looked up once.
void RopeThrow::Start() {
    FindPartners();
}

void RopeThrow::FindPartners() {
    if (!hero_) hero_ = GetComponent<HeroCtrl>();
    if (followCamera_) return;
    if (GameObject* rig = GameObject::FindWithTag("MainCamera"))
        followCamera_ = rig->GetComponent<FollowCamera>();
}

void RopeThrow::FixedUpdate() {
    ApplySwingGravity();
    // Checked before the swing, so reaching the release state ends it within the same step.
    if (anim && anim->GetCurrentAnimatorStateInfo(0).IsName("mixamo_com")) ReachReleaseState();
    if (canRope || !wallroop) return;
    Swing(Time::deltaTime());
}

// Runs on each physics step the release state plays. Clearing spiderroopfalse keeps a later
// RopeThrowingfalse from starting that state over, until RopeThrowing sets the flag again.
void RopeThrow::ReachReleaseState() {
    SetSwingGravity(kReleaseGravity);
    spiderroopfalse = false;
    canRope = true;
    if (wallroop) {
        SetCameraHeight(kCameraHeight);
        if (Roop) Roop->SetActive(false);
    }
    wallroop = true;
}

// At a step of 0.02 s and full axis the body shifts 0.5 units sideways and turns 0.5 degrees,
// under a force of 42 along its own forward axis and 20 along the world's up.
void RopeThrow::Swing(float dt) {
    SetCameraHeight(kSwingCameraHeight);
    h = Input::GetAxis("Horizontal");
    transform()->Translate(Vector3(h * dt * 25, 0, 0), Space::Self);
    transform()->Rotate(Vector3(0, h * dt * 25, 0), Space::Self);
    // ShowRope activates the object, so the end point is picked once per showing and not on each
    // step.
    if (Roop && !Roop->activeSelf()) ShowRope();
    if (!rb) return;
    rb->SetUseGravity(false);
    rb->AddRelativeForce(Vector3(0, 0, dt * 2100));
    rb->AddForce(Vector3(0, dt * 1000, 0));
    const Vector3 v = rb->velocity();
    // Only the length is trimmed: at the default limit, 40 m/s becomes 30 in the same direction.
    if (v.magnitude() > maxSwingSpeed) rb->SetVelocity(Vector3::Normalize(v) * maxSwingSpeed);
}

// The rope goes up ahead to the first thing on `layers` within `Range`, or into the sky.
void RopeThrow::ShowRope() {
    auto* line = Roop->GetComponent<RopeLine>();
    if (!line) {
        Roop->SetActive(true);
        return;
    }
    const Vector3 from = transform()->position() + transform()->up() * 2;
    // For an upright body, 1.5 up to 1 forward aims about 56 degrees above level.
    const Vector3 dir = Vector3::Normalize(transform()->forward() + Vector3::up() * 1.5f);
    RaycastHit hit;
    const bool onto = Physics::Raycast(from, dir, hit, Range, layers, QueryTriggerInteraction::Ignore);
    line->ShowTo(onto ? hit.point : from + dir * 40);
}

void RopeThrow::SetSwingGravity(const Vector3& g) {
    swingGravity_ = g;
    swingGravityOn_ = true;
}

void RopeThrow::EndSwingGravity() {
    swingGravityOn_ = false;
}

// The difference to the scene's gravity, on this body only, while it falls under gravity at all.
void RopeThrow::ApplySwingGravity() {
    if (!swingGravityOn_ || !rb || !rb->useGravity() || rb->isKinematic()) return;
    // The engine applies the scene's gravity itself, so only the gap is added: if the scene had
    // -9.8, the release value of -20 would add -10.2.
    rb->AddForce(swingGravity_ - Physics::gravity(), ForceMode::Acceleration);
}

void RopeThrow::RopeThrows() {
    Play("fly_fwd");
    // Needed before the next line, as hero_ may not have been found yet.
    FindPartners();
    if (hero_) hero_->v = 0.2f;
    SetHeroControl(false);
    canRope = false;
}

void RopeThrow::RopeActive() {
    canRope = false;
}

void RopeThrow::RopeThrowing() {
    spiderroopfalse = true;
    if (!wallroop) return;
    SetSwingGravity(kSwingStartGravity);
    SetHeroControl(false);
    Play("RopeForward");
}

void RopeThrow::RopeThrowingfalse() {
    SetSwingGravity(kReleaseGravity);
    canRope = true;
    if (wallroop && spiderroopfalse) {
        SetCameraHeight(kCameraHeight);
        if (Roop) Roop->SetActive(false);
        Play("mixamo_com");
    }
    wallroop = true;
}

void RopeThrow::Startmain() {
    // Swing turned the body's gravity off, so it has to come back on before the hero walks again.
    if (rb) {
        rb->SetVelocity(Vector3::zero());
        rb->SetUseGravity(true);
    }
    Play("MoveTree");
    SetHeroControl(true);
}

void RopeThrow::SetCameraHeight(float height) {
    FindPartners();
    if (followCamera_) followCamera_->height = height;
}

void RopeThrow::SetHeroControl(bool on) {
    FindPartners();
    if (hero_) hero_->SetEnabled(on);
}

void RopeThrow::Play(const char* state) {
    if (anim) anim->Play(state);
}

void RopeThrow::Inspect(Inspector& in) {
    in.Field("spiderroopfalse", spiderroopfalse);
    in.Field("h", h);
    in.Field("wallroop", wallroop);
    in.Field("canRope", canRope);
    in.Field("swingGravity", swingGravityOn_ ? swingGravity_ : Physics::gravity());
}
