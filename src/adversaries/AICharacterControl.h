#pragma once
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class AudioClip;
class GameObject;
class NavMeshAgent;
class ThirdPersonCharacter;
class Transform;

// A pedestrian: wanders from one random point of the navigation mesh to the next, its motor given
// half the velocity its agent asks for, and dies (ragdoll and a cry) to the hero's blows, shots,
// bullets and web balls, each kill worth 10 points and a step of the wanted level. A car faster
// than kRunOverSpeed knocks it limp and it is cleared away, without points or wanted level. It
// minds the cars (CarWait): waits at the kerb for one in its way, never walks into one, and goes
// another way when one keeps it waiting.
class AICharacterControl : public Behaviour {
public:
    // Units per second a car must beat to run a pedestrian over.
    static constexpr float kRunOverSpeed = 10;
    static constexpr int kHitDamage = 50;

    Ref<GameObject> Spider;
    static inline Ref<AICharacterControl> _instance;
    Ref<Transform> playerRoot;
    std::vector<std::shared_ptr<const AudioClip>> deathSoundClips;
    // Bodies are cleared away after this long, and the oldest first once there are more than
    // maxCorpses, so a long rampage cannot fill the streets.
    float corpseSeconds = 30;
    static inline int maxCorpses = 20;

    NavMeshAgent* agent() const { return agent_.get(); }
    ThirdPersonCharacter* character() const { return character_.get(); }
    int health() const { return Currenthealth; }
    bool dead() const { return dead_; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void Inspect(Inspector& in) override;

    void DummyUpdate();
    virtual void MuckAbout();
    // A point of the walkable ground (not of a roof or the road), or a point at infinity when the
    // mesh gave none; the caller keeps its old target then and asks again.
    Vector3 GetRandomTargetPoint();
    // The hero's shots kill at once.
    void Death();
    void DestroyGmaeobject();
    // Every body under playerRoot (the root's own included) free and in the simulation when
    // `active`, every collider under it on when `active`; otherwise kinematic, off and out of it.
    void DisableRagdoll(bool active);

    // The bodies on the streets, oldest first.
    static int corpseCount();

private:
    bool MindCars(NavMeshAgent& a);
    void WalkAwayFrom(NavMeshAgent& a, const Vector3& at, const Vector3& away);
    void KillSteps(GameObject* projectile);
    void GoLimp();
    void PlayDeathCry();
    void LeaveCorpse(float seconds);

    int Currenthealth = 100;
    Ref<NavMeshAgent> agent_;
    Ref<ThirdPersonCharacter> character_;
    Vector3 minBoundsPoint;
    Vector3 maxBoundsPoint;
    float boundsSize = -std::numeric_limits<float>::infinity();
    bool findTarget = false;
    // How long cars have held him up without a break.
    float heldFor_ = 0;
    // Set by the first kill: hits arriving later in the same frame, before the component is gone,
    // must not kill again.
    bool dead_ = false;
};
