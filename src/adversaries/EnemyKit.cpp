/*
 * Stateless building blocks that adversary scripts call for movement, hits, ragdolls, scoring and
 * health bars. A chase step goes through RunAt: ShortOf pulls the goal back from the target,
 * StepToward moves the body by a step scaled with FrameSteps, and Face turns it. Damage can go
 * through Drain, which changes the caller's own health variable and redraws the bar through
 * ShowHealth; acting on death is left to the caller. Unset animators, bars and ragdoll roots are
 * skipped, so scripts may pass them.
 */
#include "adversaries/EnemyKit.h"

#include <algorithm>

#include "adversaries/BankRobberMove.h"
#include "missions/ProgressKeys.h"
#include "missions/ScoreManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"

namespace {
constexpr float WrittenFrame = 0.02f;
constexpr const char* RemoveMarkerHandler = "RemoveMarker";

void ForEachBelow(Transform* t, const auto& fn) {
    fn(*t->gameObject());
    for (Transform* child : t->children())
        ForEachBelow(child, fn);
}
} // namespace

float EnemyKit::FrameSteps() {
    // A frame of 0.04 s gives 2, so a written step of 0.2 covers up to 0.4 in that frame.
    return Time::deltaTime() / WrittenFrame;
}

void EnemyKit::StepToward(Transform& self, const Vector3& target, float step) {
    self.SetPosition(Vector3::MoveTowards(self.position(), target, step * FrameSteps()));
}

void EnemyKit::Face(Transform& self, const Vector3& target) {
    // The target is taken at the body's own height so that it turns without tilting. A target
    // straight above or below then leaves no direction to look in, which the next check catches.
    const Vector3 at(target.x, self.position().y, target.z);
    if ((at - self.position()).sqrMagnitude() > 1e-8f) self.LookAt(at);
}

// Its body is kinematic and moved straight: stepping into whom it chases would shove him (the hero's
// body gives way to a kinematic one), so the step ends `KeepApart` short of him, across the ground.
Vector3 EnemyKit::ShortOf(const Vector3& from, const Vector3& target) {
    const Vector3 across(target.x - from.x, 0, target.z - from.z);
    const float gap = across.magnitude();
    // Catches a gap of zero too, so the division below never has a zero divisor.
    if (gap <= KeepApart) return from;
    // From (0,0,0) to (3,0,4) the gap is 5 and the factor 0.18, which gives (2.46,0,3.28). The
    // target's height is kept, since `across` has none.
    return target - across * (KeepApart / gap);
}

void EnemyKit::RunAt(Transform& self, Animator* anim, const Vector3& target, float step) {
    StepToward(self, ShortOf(self.position(), target), step);
    if (anim) anim->Play("Run");
    // Faces the real target, not the shortened goal: within `KeepApart` that goal is the body's
    // own position and gives no direction.
    Face(self, target);
}

void EnemyKit::ResumeRoute(GameObject* self, Animator* anim) {
    SetRunner(self, true);
    if (anim) anim->Play("Run");
}

void EnemyKit::FireAt(Transform& self, Animator* anim, const GameObject* target) {
    if (anim) anim->SetTrigger("Fire");
    if (target) Face(self, target->transform()->position());
}

int EnemyKit::LevelIndex() {
    return PlayerPrefs::GetInt(ProgressKeys::Levels);
}

bool EnemyKit::LevelIs(std::initializer_list<int> levels) {
    const int i = LevelIndex();
    return std::find(levels.begin(), levels.end(), i) != levels.end();
}

bool EnemyKit::IsMeleeHit(const GameObject& hit, bool countDeathSpider) {
    return hit.CompareTag("Sword") || hit.CompareTag("Foot") || hit.CompareTag("Punch") ||
           (countDeathSpider && hit.CompareTag("DeathSpider"));
}

bool EnemyKit::SpendShot(GameObject& hit, Animator* anim) {
    if (!hit.CompareTag("playerBullet")) return false;
    if (anim) anim->Play("Reaction");
    Object::Destroy(&hit);
    return true;
}

void EnemyKit::PlaySound(std::string_view objectName) {
    if (GameObject* obj = GameObject::Find(objectName))
        if (auto* source = obj->GetComponent<AudioSource>()) source->Play();
}

bool EnemyKit::InState(const Animator* anim, std::string_view state) {
    return anim && anim->GetCurrentAnimatorStateInfo(0).IsName(state);
}

CapsuleCollider* EnemyKit::FirstCapsule(const GameObject& obj) {
    return obj.GetComponentInChildren<CapsuleCollider>(true);
}

void EnemyKit::SetRunner(GameObject* obj, bool enabled) {
    if (!obj) return;
    if (auto* runner = obj->GetComponent<BankRobberMove>()) runner->SetEnabled(enabled);
}

void EnemyKit::SetRagdoll(Transform* root, bool active) {
    if (!root) return;
    ForEachBelow(root, [active](GameObject& g) {
        // Kinematic is the opposite of active: physics moves the bones only while the ragdoll is
        // on.
        for (Rigidbody* body : g.GetComponents<Rigidbody>())
            body->SetIsKinematic(!active);
        // The fists and other hit volumes on the bones are the clips' to switch, not the ragdoll's.
        for (Collider* c : g.GetComponents<Collider>())
            if (!c->isTrigger()) c->SetEnabled(active);
    });
}

void EnemyKit::RemoveMarker(GameObject& obj, bool atOnce) {
    obj.SendEvent(RemoveMarkerHandler, atOnce ? 1 : 0);
}

void EnemyKit::Spawn(const PrefabRef& bullet, const Transform* muzzle) {
    if (!bullet || !muzzle) return;
    Instantiate(bullet, muzzle->position(), muzzle->rotation());
}

void EnemyKit::AddScore(int points) {
    if (ScoreManager::_instance) ScoreManager::_instance->ScorAddUpdate(points);
}

void EnemyKit::ShowHealth(Image* bar, int current, int maximum) {
    if (!bar) return;
    // The casts keep the fraction: 30 of 120 fills 0.25, where integer division would give 0. A
    // maximum of 0 shows an empty bar.
    bar->SetFillAmount(maximum != 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f);
}

bool EnemyKit::Drain(int& health, int maximum, Image* bar, int amount) {
    // Health is not clamped: 50 less 90 leaves -40, and further damage returns true again, so the
    // caller must see to it that death is handled once.
    health -= amount;
    ShowHealth(bar, health, maximum);
    return health <= 0;
}

void EnemyKit::LeaveCorpse(GameObject& body, float seconds) {
    Object::Destroy(&body, seconds);
}
