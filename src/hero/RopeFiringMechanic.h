#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Physics.h"
#include "platform/physics/QueryTriggerInteraction.h"

class Animator;
class GameObject;
class HeroCtrl;
class RopeLine;
class Rigidbody;
class Transform;

// The anchor rope: a ray finds a point, an "anchorpoint" object is attached there (so it rides on
// whatever it hit) and the body is pulled toward it every frame until it arrives within 1.5.
class RopeFiringMechanic : public Behaviour {
public:
    // Where the anchor ray starts; its forward axis is the aim.
    Ref<Transform> origin;
    Ref<Rigidbody> rigidbodyRef;
    float MaximumRopeLength = 100;
    int LayersTheObjectsTheRopeCanAttachToAreInMask = Physics::AllLayers;
    QueryTriggerInteraction ShouldWeHitTriggerRigidBodies = QueryTriggerInteraction::UseGlobal;
    ForceMode TypeOfForceToApply = ForceMode::Force;
    float ForceMagnitude = 100;
    bool RopeAttached = false;
    Ref<Transform> AnchorTransform;
    Ref<Animator> anim;
    // The visible rope from the hand to the anchor, when the scene gives one.
    Ref<RopeLine> line;
    // The hero's own layers (hit volumes, ragdoll bones), which the anchor never lands on.
    int ownLayers = 0;

    static constexpr float kArriveDistance = 1.5f;

    void Awake() override;
    void Update() override;
    void Inspect(Inspector& in) override;

    void Throw();
    void FireRope(const Vector3& from, const Vector3& direction);
    void DetachRope();

private:
    void GiveControlBack();
    bool CastPastSelf(const Vector3& from, const Vector3& direction, float length, int mask,
                      QueryTriggerInteraction triggers, RaycastHit& out);
    std::vector<RaycastHit> hits_;
    HeroCtrl* Hero();
    Ref<HeroCtrl> hero_;
};
