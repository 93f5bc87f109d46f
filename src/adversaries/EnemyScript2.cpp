/*
 * Handles what befalls a robber who is carried along by a separate route runner. Trigger contacts
 * either cost health or, at the finish point, lose the mission through Escape. Blows, bullets and
 * webs meet in Health, which drains the bar and calls Die once. `dead_` is the shared guard: after
 * it is set, neither damage nor the finish has an effect.
 */
#include "adversaries/EnemyScript2.h"

#include "adversaries/EnemyKit.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr int WebDamage = 90;
constexpr int KillPoints = 10;
const Vector3 WebCapsuleCenter{0, 0, 0.007f};
} // namespace

void EnemyScript2::Awake() {
    // The starting health becomes the maximum, replacing any value set in the scene, so
    // `CurrentHealth` must be set before Awake for the bar to measure against it.
    maxhealth = CurrentHealth;
    anim = GetComponentInParent<Animator>();
    RegisterHandler("DisableRagdoll", [this](int active) { DisableRagdoll(active != 0); });
}

// A blow counts once, however many of the body's colliders it meets.
void EnemyScript2::OnTriggerEnter(Collider& other) {
    GameObject& hit = *other.gameObject();
    if (!touching_.Enter(hit)) return;
    if (EnemyKit::IsMeleeHit(hit, true)) {
        Health(Damadge);
        // A body already in its death clip makes no hit sound.
        if (!EnemyKit::InState(anim.get(), "Death")) EnemyKit::PlaySound(EnemyKit::HitSound);
    }
    if (EnemyKit::SpendShot(hit, anim.get())) Health(Damadge);
    if (hit.CompareTag("Spider")) TakeWeb(hit);
    if (hit.CompareTag("FinishPoint")) Escape();
}

void EnemyScript2::TakeWeb(GameObject& ball) {
    EnemyKit::PlaySound(EnemyKit::WebSound);
    if (CapsuleCollider* capsule = EnemyKit::FirstCapsule(*gameObject()))
        capsule->SetCenter(WebCapsuleCenter);
    // The web stops the run even when the robber survives its damage.
    EnemyKit::SetRunner(gameObject(), false);
    if (anim) anim->Play("Death");
    Health(WebDamage);
    if (SPider) SPider->SetActive(true);
    Object::Destroy(&ball);
}

// The robber got away with the bag: the lose panel, and the game stands still behind it.
void EnemyScript2::Escape() {
    // A dead robber can still touch the finish before this component is gone, and that must not
    // lose the mission.
    if (dead_) return;
    if (YOulose) YOulose->SetActive(true);
    // Game time stops, so steps scaled by EnemyKit::FrameSteps become zero as well.
    Time::timeScale = 0;
}

void EnemyScript2::OnTriggerExit(Collider& other) {
    touching_.Exit(*other.gameObject());
}

void EnemyScript2::Health(int a) {
    if (dead_) return;
    // From 100 of 100 a web leaves 10 and a bar at 0.1; a second one brings -80 and death.
    if (EnemyKit::Drain(CurrentHealth, maxhealth, Healthbar.get(), a)) Die();
}

void EnemyScript2::Die() {
    dead_ = true;
    if (Arrow) Arrow->SetActive(true);
    // Needed here as well as in TakeWeb, since blows and bullets kill without passing through it.
    EnemyKit::SetRunner(gameObject(), false);
    DropBag();
    if (destroyableobject) destroyableobject->SetActive(false);
    EnemyKit::AddScore(KillPoints);
    if (anim) anim->SetTrigger("Death");
    if (CapsuleCollider* capsule = EnemyKit::FirstCapsule(*gameObject())) capsule->SetEnabled(true);
    // The flag is passed as `atOnce`, so false lets the marker show its death icon first.
    EnemyKit::RemoveMarker(*gameObject(), deathicon);
    EnemyKit::LeaveCorpse(*gameObject(), corpseSeconds);
    Object::Destroy(this);
}

// The bag stays where it was dropped, falls and can be bumped into; it outlives the corpse.
void EnemyScript2::DropBag() {
    if (!Bag) return;
    // Has to leave the robber's hierarchy, or it would be destroyed with the corpse; true keeps
    // its place in the world.
    Bag->transform()->SetParent(nullptr, true);
    if (auto* body = Bag->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
    if (auto* box = Bag->GetComponent<BoxCollider>()) box->SetEnabled(true);
}

void EnemyScript2::DisableRagdoll(bool active) {
    EnemyKit::SetRagdoll(playerRoot.get(), active);
}

void EnemyScript2::Inspect(Inspector& out) {
    out.Field("Damadge", Damadge);
    out.Field("CurrentHealth", CurrentHealth);
    out.Field("maxhealth", maxhealth);
    out.FieldEnum("destroyenemy", destroyenemy);
}
