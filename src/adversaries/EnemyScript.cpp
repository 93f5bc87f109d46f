/*
 * Runs an armed chaser that turns to the hero each frame, then fires or closes in by distance, and
 * may call off the whole chase. Fire also arms GiveUp through `destroyenemy`, so one that has
 * never fired does not end the chase. Trigger contacts bring the damage, and blows, bullets and
 * webs all end in Health, which handles death once. `Attack` gates moving and firing, while
 * `death` is true as long as the officer lives.
 */
#include "adversaries/EnemyScript.h"

#include "adversaries/EnemyKit.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Taken per 1/50 s, so the chase runs at 10 m/s.
constexpr float Step = 0.2f;
constexpr int ZombieWebDamage = 90;
constexpr int OfficerWebDamage = 100;
// Planning a path every frame for every officer would cost more than it gains.
constexpr float ReplanDistance = 1;
} // namespace

int EnemyScript::KillPoints(int wanted) {
    // Level 1 gives 20 and level 5 gives 60; a level outside 1 to 5 gives nothing.
    return wanted >= 1 && wanted <= 5 ? 10 + 10 * wanted : 0;
}

void EnemyScript::Awake() {
    // Reads the other way round from its name: true means still alive, and dead() returns its
    // negation.
    death = true;
    Attack = true;
    anim = GetComponent<Animator>();
    nav = GetComponent<NavMeshAgent>();
    player = GameObject::FindWithTag("Player");
    RegisterHandler("Shoot", [this] { Shoot(); });
    RegisterHandler("DisableRaggDoll", [this](int active) { DisableRaggDoll(active != 0); });
}

void EnemyScript::Update() {
    ApplyCeiling();
    if (!player) return;
    const Vector3 hero = player->transform()->position();
    EnemyKit::Face(*transform(), hero);
    if (!Attack) return;
    distance = Vector3::Distance(transform()->position(), hero);
    // Inside `mindistance` it stands and fires too, rather than walking into the hero.
    if (distance <= maxDistance)
        Fire();
    else
        CloseIn();
    // Uses the distance measured before this frame's step, height difference included.
    GiveUp();
}

void EnemyScript::ApplyCeiling() {
    Vector3 p = transform()->position();
    // With the default values a body at 20.5 is put back to 20, while one at 20.05 is left alone.
    // `heightSet` must stay below `heightLimit`, or the position is rewritten every frame.
    if (p.y < heightLimit) return;
    p.y = heightSet;
    transform()->SetPosition(p);
}

void EnemyScript::Fire() {
    destroyenemy = DestroyEnemy::destroy;
    EnemyKit::FireAt(*transform(), anim.get(), player.get());
}

// The step moves it; the agent, which leaves the position to this script, plans the way.
void EnemyScript::CloseIn() {
    const Vector3 hero = player->transform()->position();
    EnemyKit::StepToward(*transform(), EnemyKit::ShortOf(transform()->position(), hero), Step);
    // `planned_` starts far outside the world, so the first call asks for a path. After that a
    // hero who moved 0.8 m keeps the old one and 1.2 m asks anew. A refused destination leaves
    // `planned_` as it was, so the next call tries again.
    if (nav && (hero - planned_).sqrMagnitude() > ReplanDistance * ReplanDistance &&
        nav->SetDestination(hero))
        planned_ = hero;
    if (anim) anim->Play("Running@Running");
}

// Every officer tagged "Police1" leaves with the wanted level cleared.
void EnemyScript::GiveUp() {
    if (distance < DestroyEnemyDistance || destroyenemy != DestroyEnemy::destroy) return;
    police.clear();
    for (GameObject* officer : GameObject::FindGameObjectsWithTag("Police1"))
        police.emplace_back(officer);
    // This officer may be in the list itself. Destruction waits for the end of the frame, so the
    // member list outlasts the loop.
    for (const Ref<GameObject>& officer : police) {
        UIManager::currentlevel = 0;
        if (UIManager::_instance) UIManager::_instance->ResetLevel();
        if (officer) Object::Destroy(officer.get());
    }
}

void EnemyScript::OnTriggerEnter(Collider& other) {
    GameObject& hit = *other.gameObject();
    if (!touching_.Enter(hit)) return;
    if (EnemyKit::IsMeleeHit(hit, false)) {
        EnemyKit::PlaySound(EnemyKit::HitSound);
        if (anim) anim->Play("Reaction");
        Health(Damadge);
    }
    if (EnemyKit::SpendShot(hit, anim.get())) Health(Damadge);
    if (hit.CompareTag("Spider")) TakeWeb(hit);
}

void EnemyScript::OnTriggerExit(Collider& other) {
    touching_.Exit(*other.gameObject());
}

void EnemyScript::TakeWeb(GameObject& ball) {
    EnemyKit::PlaySound(EnemyKit::WebSound);
    if (gameObject()->name == ZombieCopy) {
        Health(ZombieWebDamage);
        if (anim) anim->Play("Death");
        if (SPider) SPider->SetActive(true);
        // Stops moving and firing at once, whatever health the web has left; Update still turns it
        // to the hero.
        Attack = false;
    } else {
        if (SPider) SPider->SetActive(true);
        Debug::Log("PolicemanDie");
        Health(OfficerWebDamage);
    }
    Object::Destroy(&ball);
}

void EnemyScript::Health(int a) {
    CurrentHealth -= a;
    // The component lives on until the end of the frame, so a second hit in that time gets here;
    // `death` keeps it from scoring and raising the level twice.
    if (CurrentHealth > 0 || !death) return;
    Attack = false;
    if (anim) anim->SetTrigger("Death");
    death = false;
    // Points are counted before LevelUpdate, so the kill pays by the wanted level at which it was
    // made.
    EnemyKit::AddScore(KillPoints(UIManager::currentlevel));
    destroyenemy = DestroyEnemy::Attack;
    if (UIManager::_instance) UIManager::_instance->LevelUpdate();
    if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    // With its capsule off, a body left to physics could fall through the ground; kinematic, it
    // stays where it died.
    if (auto* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    EnemyKit::LeaveCorpse(*gameObject(), corpseSeconds);
    // Only the script goes now; the object itself lies there for `corpseSeconds`.
    Object::Destroy(this);
}

void EnemyScript::Shoot() {
    EnemyKit::Spawn(bullet, bulletSpawnpoint.get());
}

void EnemyScript::DisableRaggDoll(bool active) {
    EnemyKit::SetRagdoll(playeroot.get(), active);
}

void EnemyScript::Inspect(Inspector& out) {
    out.Field("death", death);
    out.Field("DestroyEnemyDistance", DestroyEnemyDistance);
    out.Field("Damadge", Damadge);
    out.Field("Attack", Attack);
    out.Field("CurrentHealth", CurrentHealth);
    out.Field("distance", distance);
    out.Field("mindistance", mindistance);
    out.Field("maxDistance", maxDistance);
    out.FieldEnum("destroyenemy", destroyenemy);
}
