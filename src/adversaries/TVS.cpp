/*
 * Runs the boss from its enabling to its death, hand-over or escape. Update lets it fight above
 * HandOverHealth while Attack is set, and hands over at or below it in level index 3.
 * OnTriggerEnter brings in blows, shots, webs and the finish point; damage passes through Health,
 * which may call Die. Three flags tie these paths together: Attack is off during a stun,
 * movetovehicel is true only between Start and HandOver, and dead_ ends both updates and damage.
 * The fists are switched by the named punch handlers and checked again in Update.
 */
#include "adversaries/TVS.h"

#include "adversaries/BankRobberMove.h"
#include "adversaries/EnemyKit.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr int WebDamage = 50;
constexpr int KillPoints = 10;
constexpr float Step = 0.2f;
} // namespace

void TVS::Start() {
    movetovehicel = true;
    Attack = true;
    maxhealth = CurrentHealth;
    anim = GetComponentInParent<Animator>();
    player = GameObject::FindWithTag("Player");
    RegisterHandler("Shoot1", [this] { Shoot1(); });
    RegisterHandler("DisableRaggDoll", [this](int active) { DisableRaggDoll(active != 0); });
    RegisterHandler("PunchColliderRight", [this] { PunchColliderRight(); });
    RegisterHandler("PunchColliderRightoff", [this] { PunchColliderRightoff(); });
    RegisterHandler("PunchColliderLeft", [this] { PunchColliderLeft(); });
    RegisterHandler("PunchColliderLefttoff", [this] { PunchColliderLefttoff(); });
}

void TVS::Update() {
    if (dead_) return;
    FistsOffOutsidePunch();
    if (Attack && CurrentHealth > HandOverHealth) {
        Fight();
        return;
    }
    // At 51 it fights on, at 50 it stops. Attack isn't tested here, so a stunned boss hands over
    // without waiting for the stun to end.
    if (CurrentHealth > HandOverHealth) return;
    if (EnemyKit::LevelIndex() == 3) HandOver();
}

void TVS::Fight() {
    if (!player) return;
    distance = Vector3::Distance(transform()->position(), player->transform()->position());
    if (mindistance <= distance && distance <= maxDistance)
        ChaseBand();
    else if (distance <= mindistance)
        FiringRange();
    LostContact();
}

void TVS::ChaseBand() {
    if (EnemyKit::LevelIndex() == 2) EnemyKit::SetRunner(gameObject(), false);
    destroyenemy = DestroyEnemy::destroy;
    EnemyKit::RunAt(*transform(), anim.get(), player->transform()->position(), Step);
}

void TVS::FiringRange() {
    // Only in level index 2 does firing stop the runner and engage the boss; elsewhere ChaseBand
    // does the engaging.
    if (EnemyKit::LevelIndex() == 2) {
        EnemyKit::SetRunner(gameObject(), false);
        destroyenemy = DestroyEnemy::destroy;
    }
    EnemyKit::FireAt(*transform(), anim.get(), target.get());
}

void TVS::LostContact() {
    // Only a boss that has engaged follows a hero beyond maxDistance; one that never met him isn't
    // moved here.
    if (distance < maxDistance || destroyenemy != DestroyEnemy::destroy) return;
    if (EnemyKit::LevelIndex() == 2)
        EnemyKit::ResumeRoute(gameObject(), anim.get());
    else
        EnemyKit::RunAt(*transform(), anim.get(), player->transform()->position(), Step);
}

// The boss runs for the getaway van and someone else carries on.
void TVS::HandOver() {
    // Update won't run again on an inactive object, so the fists have to go off here.
    SwitchFist(0, false);
    SwitchFist(1, false);
    if (otherenemy) {
        // Placed before it is activated, so it takes over from where this one stands.
        if (auto* run = otherenemy->GetComponent<BankRobberMove>()) run->StartFrom(transform()->position());
        otherenemy->SetActive(true);
    }
    // Stops Health and Stunned from acting on a boss that has left.
    movetovehicel = false;
    gameObject()->SetActive(false);
}

// A blow counts once, however many of the body's colliders it meets.
void TVS::OnTriggerEnter(Collider& other) {
    GameObject& hit = *other.gameObject();
    if (!touching_.Enter(hit)) return;
    if (EnemyKit::IsMeleeHit(hit, true)) {
        Health(Damadge);
        if (!EnemyKit::InState(anim.get(), "Death") && anim) anim->Play("Reaction");
    }
    if (EnemyKit::SpendShot(hit, anim.get())) Health(Damadge);
    if (hit.CompareTag("Spider")) {
        Attack = false;
        if (anim) anim->Play("Reaction");
        Health(WebDamage);
        Object::Destroy(&hit);
        // The web's damage may have killed it, and an inactive object can't run a coroutine.
        if (!dead_ && isActiveAndEnabled()) StartCoroutine(Stunned());
    }
    if (hit.CompareTag("FinishPoint")) Escape();
}

// A stun wears off; a boss killed or handed over meanwhile stays as it is.
Coroutine TVS::Stunned() {
    co_await WaitForSeconds(stunSeconds);
    if (!dead_ && movetovehicel) Attack = true;
}

void TVS::Escape() {
    EnemyKit::SetRunner(vehcile.get(), true);
    gameObject()->SetActive(false);
}

// Dormant, handed over or dead, it takes no damage.
void TVS::OnTriggerExit(Collider& other) {
    touching_.Exit(*other.gameObject());
}

void TVS::Health(int a) {
    // enabled() is false while dormant, and movetovehicel is false before Start and after
    // HandOver.
    if (!enabled() || !movetovehicel || dead_) return;
    if (EnemyKit::Drain(CurrentHealth, maxhealth, Healthbar.get(), a)) Die();
}

void TVS::Die() {
    dead_ = true;
    // Update returns early once dead_ is set, so FistsOffOutsidePunch can't do this later.
    SwitchFist(0, false);
    SwitchFist(1, false);
    if (UIManager::_instance) UIManager::_instance->win();
    EnemyKit::AddScore(KillPoints);
    destroyenemy = DestroyEnemy::Attack;
    if (anim) anim->Play("Death");
    if (CapsuleCollider* capsule = EnemyKit::FirstCapsule(*gameObject())) capsule->SetEnabled(false);
    // Kinematic, so gravity doesn't pull the corpse down now that its capsule is off.
    if (auto* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    EnemyKit::RemoveMarker(*gameObject(), deathicon);
    Attack = false;
    EnemyKit::LeaveCorpse(*gameObject(), corpseSeconds);
    Object::Destroy(this);
}

void TVS::Shoot1() {
    EnemyKit::Spawn(bullet, bulletSpawnpoint.get());
}

void TVS::DisableRaggDoll(bool active) {
    EnemyKit::SetRagdoll(playeroot.get(), active);
}

void TVS::PunchColliderRight() {
    SwitchFist(0, true);
}
void TVS::PunchColliderRightoff() {
    SwitchFist(0, false);
}
void TVS::PunchColliderLeft() {
    SwitchFist(1, true);
}
void TVS::PunchColliderLefttoff() {
    SwitchFist(1, false);
}

void TVS::SwitchFist(size_t index, bool on) {
    // Index 0 is the right fist, 1 the left; a short list or an empty slot is passed over.
    if (index < fists.size() && fists[index]) fists[index]->SetEnabled(on);
}

// A swing cut short by a blow, a stun or a death never reaches its off event.
void TVS::FistsOffOutsidePunch() {
    // Fists can stay on only in the "Fire" state; in any other, or without an animator, each
    // Update turns them off, a stunned boss's included.
    if (anim && EnemyKit::InState(anim.get(), "Fire")) return;
    SwitchFist(0, false);
    SwitchFist(1, false);
}

void TVS::Inspect(Inspector& out) {
    out.Field("movetovehicel", movetovehicel);
    out.Field("Damadge", Damadge);
    out.Field("Attack", Attack);
    out.Field("CurrentHealth", CurrentHealth);
    out.Field("maxhealth", maxhealth);
    out.Field("distance", distance);
    out.Field("mindistance", mindistance);
    out.Field("maxDistance", maxDistance);
    out.FieldEnum("destroyenemy", destroyenemy);
}
