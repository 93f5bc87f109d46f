#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class Animator;
class FollowCamera;
class GameObject;
class HeroCtrl;
class Rigidbody;
class Transform;

// The rope swing on the hero: with the hero's controller off, the body glides forward and upward,
// steered by the horizontal axis, the rope shown and the follow camera lowered. The hero's tick
// switches it with the locomotion mode.
class RopeThrow : public Behaviour {
public:
    std::vector<Ref<GameObject>> Enemies;
    bool spiderroopfalse = false;
    float h = 0;
    static Ref<RopeThrow> _instance;
    // Swinging allowed; written by the hero every step.
    bool wallroop = false;
    Ref<GameObject> Roop;
    Ref<Rigidbody> rb;
    int layers = 0;
    float Range = 100;
    Ref<Animator> anim;
    Ref<GameObject> Ropepoint;
    static bool canRope;
    float movetoforwardspeed = 0;
    Ref<Transform> AnchorTransform;

    // A held swing gains speed for as long as it is held; beyond this it keeps its speed, m/s.
    float maxSwingSpeed = 30;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Inspect(Inspector& in) override;

    // Controls and animation events.
    void RopeThrows();
    void RopeActive();
    void RopeThrowing();
    void RopeThrowingfalse();
    void Startmain();

    // The swing's gravity acts on the hero alone; cars, ragdolls and people keep the scene's. It
    // holds until the hero is on the ground again.
    void SetSwingGravity(const Vector3& g);
    void EndSwingGravity();
    bool swingGravityOn() const { return swingGravityOn_; }
    const Vector3& swingGravity() const { return swingGravity_; }

private:
    void FindPartners();
    void ReachReleaseState();
    void Swing(float dt);
    void ShowRope();
    void ApplySwingGravity();
    void SetCameraHeight(float height);
    void SetHeroControl(bool on);
    void Play(const char* state);

    static const bool sharedReset;
    Ref<HeroCtrl> hero_;
    Ref<FollowCamera> followCamera_;
    Vector3 swingGravity_;
    bool swingGravityOn_ = false;
};
