#include "hero/HeroCtrl.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
// A wall is fixed: people, cars and loose props ride on bodies, and triggers are no surface, so
// neither shows the climb button nor carries a wall run, whatever layer they share with buildings.
bool HitsWall(const Vector3& origin, const Vector3& direction, float length, int layers) {
    static std::vector<RaycastHit> hits;
    Physics::RaycastAll(origin, direction, hits, length, layers, QueryTriggerInteraction::Ignore);
    for (const RaycastHit& hit : hits)
        if (!hit.collider->attachedRigidbody()) return true;
    return false;
}
} // namespace

// Reports an obstacle straight ahead to the animator: low (something to vault) or high (a wall the
// climb button can take on).
void HeroCtrl::WallGround() {
    if (v < 0.5f) {
        a->SetBool("WallLow", false);
        a->SetBool("WallHigh", false);
        ShowClimbButton(false);
        return;
    }
    const Vector3 pos = hero->position();
    const Vector3 up = hero->up();
    const Vector3 fwd = hero->forward();
    const float length = col->radius() * 1.6f;
    const bool high = HitsWall(pos + up * 1.4f, fwd, length, wallRunLayers);
    const bool low = HitsWall(pos + up * 0.6f, fwd, length, wallRunLayers);
    if (doJumpDown) a->SetInteger("RandomM", Random::Range(0, 3));
    a->SetBool("WallLow", low && !high);
    a->SetBool("WallHigh", high);
    ShowClimbButton(high);
}

// In the air, moving forward next to a wall carries the hero along it, or slowly up a wall ahead.
void HeroCtrl::WallRun() {
    if (!canWallRun || v < 0.2f) return;
    const Vector3 origin = hero->position() + hero->up();
    const Vector3 fwd = hero->forward();
    const Vector3 right = hero->right();
    const float length = col->radius() + 0.2f;
    const bool left = HitsWall(origin, -right + fwd / 4, length, wallRunLayers);
    const bool rightHit = HitsWall(origin, right + fwd / 4, length, wallRunLayers);
    const bool ahead = HitsWall(origin, fwd, length, wallRunLayers);
    if (a->IsInTransition(0) || rb->isKinematic()) return;

    auto start = [this](const char* state, const char* param) {
        if (st.IsName(state)) return;
        a->SetBool(param, true);
        StartCoroutine(WallRunCoolDown(coolDownSec_WallRun));
    };
    if (left) {
        rb->SetVelocity(fwd * Mathf::Abs(v) + hero->up() * 3);
        start("WallRun.RunL", "WallRunL");
    } else if (rightHit) {
        rb->SetVelocity(fwd * Mathf::Abs(v) + hero->up() * 3);
        start("WallRun.RunR", "WallRunR");
    } else if (ahead) {
        rb->SetVelocity(fwd * 0.5f);
        start("WallRun.RunUp", "WallRunUp");
    } else {
        ClearWallRunBools();
        return;
    }
    if (doJumpDown) a->SetBool("Jump", true);
    a->SetBool("WallRunL", left);
    a->SetBool("WallRunR", rightHit);
    a->SetBool("WallRunUp", ahead);
}

// A run may last a quarter of the cool-down; then wall running is blocked for the full cool-down.
Coroutine HeroCtrl::WallRunCoolDown(float sec) {
    canWallRun = true;
    co_await WaitForSeconds(sec * 0.25f);
    canWallRun = false;
    if (a) ClearWallRunBools();
    co_await WaitForSeconds(sec);
    canWallRun = true;
}

void HeroCtrl::ClearWallRunBools() {
    a->SetBool("WallRunL", false);
    a->SetBool("WallRunR", false);
    a->SetBool("WallRunUp", false);
}

void HeroCtrl::ShowClimbButton(bool shown) {
    if (climbButton) climbButton->SetActive(shown);
}
