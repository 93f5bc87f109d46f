/*
 * Runs one gunman from its distance to the hero. Each frame Update applies the height rule, then
 * measures the distance and moves, fires or goes back to the route, with traits_ choosing the
 * branches. Trigger contacts come in by another path: OnTriggerEnter filters them through
 * touching_, and blows, shots and webs all end in Health, which calls Die once. The two paths meet
 * in Attack, which switches Update's fighting off, and in destroyenemy, whose value destroy marks
 * a gunman as engaged. Awake must run first, as it finds the player and registers the named
 * handlers.
 */
#include "adversaries/MissionGunman.h"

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
constexpr int WebDamage = 90;
constexpr int KillPoints = 10;
constexpr int HurtBelow = 100;
constexpr size_t Bystanders = 5;
constexpr float LostContactStep = 0.2f;
} // namespace

// The height rule's values as the game first had them; scenes set their own ground.
MissionGunman::MissionGunman(Traits traits) : traits_(std::move(traits)) {
    // The ceiling rule comes to rest after one correction: a height of 20.3 is set to 20, under
    // the limit of 20.1. The floor rule sets a height that is itself below its limit, so a body at
    // -2 goes to -2.689266 and is held there each frame.
    if (traits_.height == HeightRule::Ceiling) {
        heightLimit = 20.1f;
        heightSet = 20;
    } else {
        heightLimit = -1.96f;
        heightSet = -2.689266f;
    }
}

void MissionGunman::Awake() {
    level7enemyrun = true;
    Attack = true;
    // The scene's starting health becomes the full value that Drain is given with each blow.
    maxhealth = CurrentHealth;
    anim = GetComponentInParent<Animator>();
    player = GameObject::FindWithTag("Player");
    Register();
}

void MissionGunman::Register() {
    RegisterHandler("Shoot1", [this] { Shoot1(); });
    RegisterHandler("DisableRaggDoll", [this](int active) { DisableRaggDoll(active != 0); });
}

void MissionGunman::Update() {
    // These two run before the Attack test, so they still apply to a gunman stopped by a web.
    ApplyHeightRule();
    SendBystandersRunning();
    if (!Attack || !player) return;
    distance = Vector3::Distance(transform()->position(), player->transform()->position());
    // With a chase band, a distance equal to mindistance chases; without one it fires.
    if (traits_.chaseBand && mindistance <= distance && distance <= maxDistance)
        ChaseBand();
    else if (distance <= mindistance)
        FiringRange();
    if (traits_.chaseBand)
        LostContact();
    else
        BeyondFiringRange();
}

void MissionGunman::ApplyHeightRule() {
    Vector3 p = transform()->position();
    const bool outside = traits_.height == HeightRule::Floor     ? p.y <= heightLimit
                         : traits_.height == HeightRule::Ceiling ? p.y >= heightLimit
                                                                 : false;
    if (!outside) return;
    p.y = heightSet;
    transform()->SetPosition(p);
}

// Once per gunman, the first frame it is hurt in the bystanders' mission.
void MissionGunman::SendBystandersRunning() {
    // The limit is a plain 100, not a share of maxhealth, so a gunman that starts lower sets the
    // bystanders off in its first Update.
    if (EnemyKit::LevelIndex() != 6 || CurrentHealth >= HurtBelow || !level7enemyrun) return;
    level7enemyrun = false;
    for (size_t i = 0; i < Bystanders && i < Audience.size(); ++i) {
        if (!Audience[i]) continue;
        EnemyKit::SetRunner(Audience[i]->gameObject(), true);
        Audience[i]->Play("Running");
    }
}

void MissionGunman::ChaseBand() {
    const int level = EnemyKit::LevelIndex();
    for (int stops : traits_.chaseStopsRunner)
        if (level == stops) EnemyKit::SetRunner(gameObject(), false);
    // Marks it as engaged, without which LostContact would let a hero who gets away go.
    destroyenemy = DestroyEnemy::destroy;
    EnemyKit::RunAt(*transform(), anim.get(), player->transform()->position(), traits_.chaseStep);
}

void MissionGunman::FiringRange() {
    if (traits_.firesOnlyEngaged) {
        if (destroyenemy != DestroyEnemy::destroy) return;
        EnemyKit::SetRunner(gameObject(), false);
    } else if (EnemyKit::LevelIs({2, 5})) {
        // In other levels it fires without stopping its runner or becoming engaged.
        EnemyKit::SetRunner(gameObject(), false);
        destroyenemy = DestroyEnemy::destroy;
    }
    EnemyKit::FireAt(*transform(), anim.get(), target.get());
}

// An engaged gunman doesn't give up past maxDistance. Outside level indices 2 and 5 it follows at
// 0.2 a step whatever chaseStep says, so one that chases at 0.5 slows down here.
void MissionGunman::LostContact() {
    if (distance < maxDistance || destroyenemy != DestroyEnemy::destroy) return;
    if (EnemyKit::LevelIs({2, 5}))
        EnemyKit::ResumeRoute(gameObject(), anim.get());
    else
        EnemyKit::RunAt(*transform(), anim.get(), player->transform()->position(), LostContactStep);
}

// The route gunman without a chase: back on its route whenever the hero is out of firing range.
void MissionGunman::BeyondFiringRange() {
    if (distance <= mindistance || destroyenemy != DestroyEnemy::destroy || !EnemyKit::LevelIs({2, 5}))
        return;
    EnemyKit::ResumeRoute(gameObject(), anim.get());
}

// A blow counts once, however many of the body's colliders it meets.
void MissionGunman::OnTriggerEnter(Collider& other) {
    GameObject& hit = *other.gameObject();
    if (!touching_.Enter(hit)) return;
    if (EnemyKit::IsMeleeHit(hit, true)) {
        Health(Damadge);
        // A webbed gunman is already playing "Death" but still loses health to a blow; it just
        // makes no sound and shows no reaction.
        if (!EnemyKit::InState(anim.get(), "Death")) {
            EnemyKit::PlaySound(EnemyKit::HitSound);
            if (traits_.meleeReaction && anim) anim->Play("Reaction");
        }
    }
    if (EnemyKit::SpendShot(hit, anim.get())) Health(Damadge);
    if (hit.CompareTag("Spider")) TakeWeb(hit);
}

// Wrapped: no moving or firing of its own from now on; the next blow that empties its health kills.
void MissionGunman::TakeWeb(GameObject& ball) {
    EnemyKit::PlaySound(EnemyKit::WebSound);
    if (traits_.webMovesCapsule)
        if (CapsuleCollider* capsule = EnemyKit::FirstCapsule(*gameObject()))
            capsule->SetCenter(traits_.webCapsuleCenter);
    Attack = false;
    if (anim) anim->Play("Death");
    // This may already run Die; the lines after it still use the component, which stays until
    // later in the frame.
    Health(WebDamage);
    if (SPider) SPider->SetActive(true);
    Object::Destroy(&ball);
}

void MissionGunman::OnTriggerExit(Collider& other) {
    touching_.Exit(*other.gameObject());
}

void MissionGunman::Health(int a) {
    if (dead_) return;
    if (EnemyKit::Drain(CurrentHealth, maxhealth, Healthbar.get(), a)) Die();
}

// Runs once, however many blows land in the frame before the component goes.
void MissionGunman::Die() {
    dead_ = true;
    if (anim) anim->SetTrigger("Death");
    Attack = false;
    if (traits_.levelDeathRules) {
        const int level = EnemyKit::LevelIndex();
        if (level == 7) WinAsLizard();
        if ((level == 8 || level == 9) && UIManager::_instance) UIManager::_instance->win();
        if (level == 2 || level == 5) EnemyKit::SetRunner(gameObject(), false);
    }
    if (destroyableobject) destroyableobject->SetActive(false);
    EnemyKit::AddScore(KillPoints);
    destroyenemy = DestroyEnemy::Attack;
    if (CapsuleCollider* capsule = EnemyKit::FirstCapsule(*gameObject())) capsule->SetEnabled(false);
    if (auto* body = GetComponent<Rigidbody>()) Object::Destroy(body);
    EnemyKit::RemoveMarker(*gameObject(), deathicon);
    EnemyKit::LeaveCorpse(*gameObject(), corpseSeconds);
    // Only the script goes here; the object stays as a corpse for corpseSeconds.
    Object::Destroy(this);
}

// The lizard's death ends the creature mission and takes every "Police" body with it but its own.
void MissionGunman::WinAsLizard() {
    if (UIManager::_instance) UIManager::_instance->win();
    // Its own tags go before the search for "Police", or this body and its first child could be
    // found and destroyed with the rest instead of lying for corpseSeconds.
    gameObject()->tag = "Untagged";
    if (!transform()->children().empty()) transform()->children().front()->gameObject()->tag = "Untagged";
    Enemies.clear();
    for (GameObject* obj : GameObject::FindGameObjectsWithTag("Police"))
        Enemies.emplace_back(obj);
    for (const Ref<GameObject>& e : Enemies)
        if (e) Object::Destroy(e.get());
}

void MissionGunman::Shoot1() {
    EnemyKit::Spawn(bullet, bulletSpawnpoint.get());
}

void MissionGunman::DisableRaggDoll(bool active) {
    EnemyKit::SetRagdoll(playeroot.get(), active);
}

void MissionGunman::Inspect(Inspector& out) {
    out.Field("level7enemyrun", level7enemyrun);
    out.Field("DestroyEnemyDistance", DestroyEnemyDistance);
    out.Field("Damadge", Damadge);
    out.Field("Attack", Attack);
    out.Field("CurrentHealth", CurrentHealth);
    out.Field("maxhealth", maxhealth);
    out.Field("distance", distance);
    out.Field("mindistance", mindistance);
    out.Field("maxDistance", maxDistance);
    out.FieldEnum("destroyenemy", destroyenemy);
}
