/*
 * Walks an object along its waypoint list, one step per frame, while trigger volumes decide when
 * the route moves on. Update steps toward and faces the entry at waypointcount; the trigger
 * handlers advance or reset that index, finish the run or start the closing fade. A waypoint
 * entered while the component is disabled is kept in pendingWaypoint_ and counted by the next
 * Update, unless the runner leaves it first.
 */
#include "adversaries/BankRobberMove.h"

#include "adversaries/EnemyKit.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float FadeSeconds = 0.7f;
// Compared with a squared distance, so 0.01 means within 0.1 units.
constexpr float ArrivedSqr = 0.01f;

void Switch(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
} // namespace

void BankRobberMove::Start() {
    anim_ = GetComponent<Animator>();
    if (Transform* w = CurrentWaypoint()) transform()->SetPosition(w->position());
}

// Out of range or missing waypoints leave the runner standing.
Transform* BankRobberMove::CurrentWaypoint() const {
    if (waypointcount < 0 || waypointcount >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[static_cast<size_t>(waypointcount)].get();
}

void BankRobberMove::Update() {
    // Counted before the step below, so this frame already heads for the following waypoint.
    if (pendingWaypoint_) {
        pendingWaypoint_ = nullptr;
        CountWaypoint();
    }
    if (Transform* w = CurrentWaypoint()) {
        EnemyKit::StepToward(*transform(), w->position(), speed);
        EnemyKit::Face(*transform(), w->position());
        RestAtRouteEnd(*w);
    }
    if (EnemyKit::LevelIndex() == 4 && waypointcount == ChaseLoop) waypointcount = 0;
}

void BankRobberMove::OnTriggerEnter(Collider& other) {
    GameObject& volume = *other.gameObject();
    if (!touching_.Enter(volume)) return;
    if (volume.CompareTag("Waypoint")) {
        if (enabled())
            CountWaypoint();
        else
            pendingWaypoint_ = &volume;
    }
    if (volume.CompareTag("FinishPoint") && EnemyKit::LevelIndex() == 3) ReachFinish();
    if (volume.CompareTag("Final")) waypointcount = 0;
    if (volume.CompareTag("cutsceneEnd")) EndCutscene();
}

void BankRobberMove::OnTriggerExit(Collider& other) {
    touching_.Exit(*other.gameObject());
    // The volume may still be touched after this exit, and then the pending waypoint stands.
    if (pendingWaypoint_.get() == other.gameObject() && !touching_.Touches(*other.gameObject()))
        pendingWaypoint_ = nullptr;
}

// A runner with nowhere further to go (a bystander at his flee point) stops running on the spot.
void BankRobberMove::RestAtRouteEnd(const Transform& last) {
    // Only the last entry counts as the end: with three waypoints, index 2.
    if (!anim_ || waypointcount + 1 != static_cast<int>(waypoints.size())) return;
    if ((transform()->position() - last.position()).sqrMagnitude() > ArrivedSqr) return;
    // Update comes here every frame, so the state check keeps Idle from being played again once
    // Running has ended.
    if (EnemyKit::InState(anim_.get(), "Running")) anim_->Play("Idle");
}

void BankRobberMove::StartFrom(const Vector3& at) {
    // Start places the runner on its current waypoint, so moving that too keeps `at` valid if
    // Start runs afterwards.
    if (Transform* w = CurrentWaypoint()) w->SetPosition(at);
    transform()->SetPosition(at);
}

void BankRobberMove::CountWaypoint() {
    // On level index 4 a count from 7 gives 8 and wraps to 0; elsewhere the index can pass the
    // last entry, and the runner then stands.
    waypointcount += 1;
    if (EnemyKit::LevelIndex() == 4 && waypointcount == ChaseLoop) waypointcount = 0;
}

// A runner boards its vehicle, which drives off on its own route. The vehicle itself, with nothing
// to board, halts at its finish and stays in the scene, so the win sequence it started runs on.
void BankRobberMove::ReachFinish() {
    if (!vehcile) {
        SetEnabled(false);
        return;
    }
    EnemyKit::SetRunner(vehcile.get(), true);
    if (!vehcile->transform()->children().empty())
        vehcile->transform()->children().front()->gameObject()->SetActive(true);
    gameObject()->SetActive(false);
}

void BankRobberMove::EndCutscene() {
    Switch(fadeimage, true);
    if (Scens.size() > 1) Switch(Scens[1], true);
    // Scens[1] is already on while Scens[0] stays until the 0.7 second wait ends, so the two
    // overlap behind the fade image.
    StartCoroutine(imageoff());
}

Coroutine BankRobberMove::imageoff() {
    co_await WaitForSeconds(FadeSeconds);
    Switch(fadeimage, false);
    if (!Scens.empty()) Switch(Scens[0], false);
    if (UIManager::_instance) UIManager::_instance->DilogueBoxon(RobbersText);
}

void BankRobberMove::Inspect(Inspector& out) {
    out.FieldRef("fadeimage", fadeimage.get());
    out.FieldRef("vehcile", vehcile.get());
    out.Field("speed", speed);
    out.Field("waypointcount", waypointcount);
}
