#include "adversaries/AICharacterControl.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "adversaries/CarWait.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Bodies left by kills and run-overs, oldest first.
std::deque<Ref<GameObject>>& Corpses() {
    static std::deque<Ref<GameObject>> corpses;
    return corpses;
}
const bool registered = StaticState::Register([] {
    Corpses().clear();
    AICharacterControl::_instance = nullptr;
    AICharacterControl::maxCorpses = 20;
});

// Wander targets lie on plain walkable ground: sidewalks, parks, squares.
constexpr int kTargetAreas = 1 << NavMeshArea::Walkable;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A car that keeps a walker waiting this long sends him another way.
constexpr float kGiveUpSeconds = 2.5f;
// Draws for a target on the far side of the walker from that car.
constexpr int kAwayDraws = 8;

// Where the walker's path takes him next, at his walking speed, whether or not he is held.
Vector3 WayAhead(const NavMeshAgent& a, const Vector3& at) {
    Vector3 corners[2];
    bool reachesEnd = false;
    const int n = a.PathCorners(corners, 2, reachesEnd);
    for (int i = 0; i < n; ++i) {
        const Vector3 d(corners[i].x - at.x, 0, corners[i].z - at.z);
        if (d.sqrMagnitude() > 0.01f) return d.normalized() * a.speed;
    }
    return Vector3::zero();
}
} // namespace

void AICharacterControl::Awake() {
    Currenthealth = 100;
    if (!_instance) _instance = this;
    agent_ = GetComponentInChildren<NavMeshAgent>();
    character_ = GetComponent<ThirdPersonCharacter>();
    if (agent_) {
        agent_->updateRotation = false;
        agent_->updatePosition = true;
    }
}

void AICharacterControl::Update() {
    DummyUpdate();
}

void AICharacterControl::DummyUpdate() {
    NavMeshAgent* a = agent_.get();
    if (!a || !a->enabled() || a->pathPending()) return;
    // Let go by a car he stands, so he draws a new way like anyone at rest: kept, the old way
    // led him on into the gap behind it, in front of the next car of a queue.
    const bool waiting = MindCars(*a);
    if (!waiting) MuckAbout();
    const bool walking = !waiting && a->isOnNavMesh() && a->remainingDistance() > a->stoppingDistance;
    const Vector3 motion = walking ? a->desiredVelocity() * 0.5f : Vector3::zero();
    if (character_) character_->Move(motion, false, false);
}

// Holds, or steps back, for the cars round him; he is held rather than wandering on while he waits.
bool AICharacterControl::MindCars(NavMeshAgent& a) {
    const Vector3 at = transform()->position();
    const CarWait::Verdict verdict =
        a.isOnNavMesh() && a.hasPath() ? CarWait::Look(at, WayAhead(a, at)) : CarWait::Verdict{};
    const bool waiting = verdict.step != CarWait::Step::Go;
    a.isStopped = waiting;
    if (!waiting) {
        heldFor_ = 0;
        return false;
    }
    if (verdict.step == CarWait::Step::StepBack)
        transform()->SetPosition(at + verdict.away * (a.speed * 0.5f * Time::deltaTime()));
    heldFor_ += Time::deltaTime();
    if (heldFor_ >= kGiveUpSeconds) WalkAwayFrom(a, at, verdict.away);
    return true;
}

// Another target, one on his side of the car if the draws give one.
void AICharacterControl::WalkAwayFrom(NavMeshAgent& a, const Vector3& at, const Vector3& away) {
    heldFor_ = 0;
    Vector3 target = GetRandomTargetPoint();
    for (int draw = 1; draw < kAwayDraws && Finite(target) && Vector3::Dot(target - at, away) < 0; ++draw)
        target = GetRandomTargetPoint();
    if (!Finite(target)) return;
    a.isStopped = false;
    a.SetDestination(target);
}

void AICharacterControl::MuckAbout() {
    NavMeshAgent* a = agent_.get();
    if (a->desiredVelocity().magnitude() >= 0.1f || !a->isOnNavMesh()) return;
    const Vector3 target = GetRandomTargetPoint();
    if (Finite(target)) a->SetDestination(target);
}

Vector3 AICharacterControl::GetRandomTargetPoint() {
    if (boundsSize < 0) {
        minBoundsPoint = Vector3(INFINITY, INFINITY, INFINITY);
        maxBoundsPoint = Vector3(-INFINITY, -INFINITY, -INFINITY);
        for (const Vector3& v : NavMesh::CalculateTriangulation().vertices) {
            minBoundsPoint = Vector3(std::min(minBoundsPoint.x, v.x), std::min(minBoundsPoint.y, v.y),
                                     std::min(minBoundsPoint.z, v.z));
            maxBoundsPoint = Vector3(std::max(maxBoundsPoint.x, v.x), std::max(maxBoundsPoint.y, v.y),
                                     std::max(maxBoundsPoint.z, v.z));
        }
        boundsSize = Vector3::Distance(minBoundsPoint, maxBoundsPoint);
    }
    NavMeshHit hit;
    Vector3 drawn;
    if (!std::isfinite(boundsSize) || !NavMesh::RandomPoint(drawn, kTargetAreas) ||
        !NavMesh::SamplePosition(drawn, hit, boundsSize / 100, NavMeshArea::AllAreas))
        return NavMeshHit{}.position;
    return hit.position;
}

void AICharacterControl::Death() {
    if (dead_) return;
    Debug::Log("PeopleDeath");
    KillSteps(nullptr);
}

void AICharacterControl::OnTriggerEnter(Collider& other) {
    if (dead_) return;
    if (other.CompareTag("Sword") || other.CompareTag("Foot") || other.CompareTag("Punch")) {
        if (GameObject* sound = GameObject::Find("Bullethitsound"))
            if (auto* source = sound->GetComponent<AudioSource>()) source->Play();
        Currenthealth -= kHitDamage;
        if (Currenthealth <= 0) KillSteps(nullptr);
    }
    if (other.CompareTag("playerBullet") && !dead_) {
        Currenthealth -= kHitDamage;
        if (Currenthealth <= 0) KillSteps(other.gameObject());
    }
    if (other.CompareTag("Spider") && !dead_) {
        if (Spider) Spider->SetActive(true);
        KillSteps(other.gameObject());
    }
}

void AICharacterControl::KillSteps(GameObject* projectile) {
    dead_ = true;
    if (ScoreManager::_instance) ScoreManager::_instance->ScorAddUpdate(10);
    if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    if (UIManager::_instance) UIManager::_instance->LevelUpdate();
    if (projectile) Object::Destroy(projectile);
    Debug::Log("DestroyEnemy");
    Object::Destroy(this);
    if (auto* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    if (auto* first = GetComponent<Collider>()) first->SetIsTrigger(true);
    GoLimp();
    PlayDeathCry();
    LeaveCorpse(corpseSeconds);
}

void AICharacterControl::OnCollisionEnter(const Collision& collision) {
    if (dead_ || !collision.collider) return;
    const bool car = collision.collider->CompareTag("Vehicle") || collision.collider->CompareTag("PoliceCar");
    if (!car || !collision.rigidbody) return;
    // The pedestrian's body is kinematic, so the contact has already braked the car within the
    // step; its speed as it struck is the contact's relative speed.
    const float speed =
        std::max(collision.rigidbody->velocity().magnitude(), collision.relativeVelocity.magnitude());
    if (speed > kRunOverSpeed) DestroyGmaeobject();
}

void AICharacterControl::DestroyGmaeobject() {
    dead_ = true;
    Object::Destroy(this);
    if (auto* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    if (auto* first = GetComponent<Collider>()) {
        first->SetIsTrigger(true);
        first->SetEnabled(false);
    }
    GoLimp();
    PlayDeathCry();
    LeaveCorpse(10);
}

// Animation, path finding and the motor stop; the ragdoll takes the body.
void AICharacterControl::GoLimp() {
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(false);
    if (agent_) Object::Destroy(agent_.get());
    if (character_) character_->SetEnabled(false);
    DisableRagdoll(true);
}

void AICharacterControl::PlayDeathCry() {
    auto* source = GetComponent<AudioSource>();
    if (!source || deathSoundClips.empty()) return;
    source->clip =
        deathSoundClips[static_cast<size_t>(Random::Range(0, static_cast<int>(deathSoundClips.size())))];
    source->Play();
}

void AICharacterControl::LeaveCorpse(float seconds) {
    auto& corpses = Corpses();
    std::erase_if(corpses, [](const Ref<GameObject>& body) { return !body; });
    Object::Destroy(gameObject(), seconds);
    corpses.emplace_back(gameObject());
    while (static_cast<int>(corpses.size()) > std::max(0, maxCorpses)) {
        if (corpses.front()) Object::Destroy(corpses.front().get());
        corpses.pop_front();
    }
}

int AICharacterControl::corpseCount() {
    auto& corpses = Corpses();
    std::erase_if(corpses, [](const Ref<GameObject>& body) { return !body; });
    return static_cast<int>(corpses.size());
}

// Alive, the bones are out of the physics world altogether: the animation moves them and nothing
// touches them, so a street full of people costs the world nothing but their capsules.
void AICharacterControl::DisableRagdoll(bool active) {
    if (!playerRoot) return;
    for (Collider* collider : playerRoot->gameObject()->GetComponentsInChildren<Collider>(true))
        collider->SetEnabled(active);
    for (Rigidbody* body : playerRoot->gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
        body->SetIsKinematic(!active);
        body->SetSimulated(active);
    }
}

void AICharacterControl::Inspect(Inspector& in) {
    in.FieldRef("Spider", Spider.get());
    in.Field("Currenthealth", Currenthealth);
    in.FieldRef("playerRoot", playerRoot.get());
    in.Field("minBoundsPoint", minBoundsPoint);
    in.Field("maxBoundsPoint", maxBoundsPoint);
    in.Field("boundsSize", std::isfinite(boundsSize) ? boundsSize : -1.0f);
    in.Field("findTarget", findTarget);
    in.Field("heldFor", heldFor_);
}
