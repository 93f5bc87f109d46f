/*
 * Fires a rope at whatever lies ahead and drags the body to it. Throw disables the HeroCtrl and
 * hands the origin's position and forward axis to FireRope, which plants an anchor; Update then
 * pulls until the body arrives or the anchor is destroyed. The HeroCtrl is enabled again on a
 * miss, on arrival and on a lost anchor. AnchorTransform and RopeAttached are set and cleared
 * together, which is how Update can tell a lost anchor from no rope at all.
 */
#include "hero/RopeFiringMechanic.h"

#include "hero/HeroCtrl.h"
#include "hero/RopeLine.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void RopeFiringMechanic::Awake() {
    rigidbodyRef = GetComponent<Rigidbody>();
    RegisterHandler("FireAnchorRope", [this] { Throw(); });
}

// Looked up on first use and then kept; a failed lookup is tried again on the next call.
HeroCtrl* RopeFiringMechanic::Hero() {
    if (!hero_) hero_ = GetComponent<HeroCtrl>();
    return hero_.get();
}

void RopeFiringMechanic::Throw() {
    if (anim) anim->SetBool("RaycastFly", true);
    if (HeroCtrl* hero = Hero()) hero->SetEnabled(false);
    // With no origin there is no ray to cast, so the animator flag and the disabling just above
    // are undone.
    if (!origin) {
        GiveControlBack();
        return;
    }
    FireRope(origin->position(), origin->forward());
}

// The first hit along the ray that is not the hero himself.
bool RopeFiringMechanic::CastPastSelf(const Vector3& from, const Vector3& direction, float length, int mask,
                                      QueryTriggerInteraction triggers, RaycastHit& out) {
    Physics::RaycastAll(from, direction, hits_, length, mask, triggers);
    for (const RaycastHit& h : hits_) {
        const Transform* t = h.collider ? h.collider->transform() : h.transform;
        if (t && t->IsChildOf(transform())) continue;
        out = h;
        return true;
    }
    return false;
}

// The first ray decides whether there is anything in reach on the anchor layers; the anchor goes on
// the first solid thing along the line that is not the hero himself. A miss gives the controls back.
void RopeFiringMechanic::FireRope(const Vector3& from, const Vector3& direction) {
    RaycastHit hit;
    if (!CastPastSelf(from, direction, MaximumRopeLength, LayersTheObjectsTheRopeCanAttachToAreInMask,
                      QueryTriggerInteraction::UseGlobal, hit)) {
        GiveControlBack();
        return;
    }
    // This cast has no length limit and skips triggers, so the anchor may land on something
    // outside the attach mask that stands in front of the target. If it finds nothing, the first
    // hit stays.
    RaycastHit anchorHit;
    if (CastPastSelf(from, direction, Mathf::Infinity, Physics::AllLayers & ~ownLayers,
                     QueryTriggerInteraction::Ignore, anchorHit))
        hit = anchorHit;
    // A second shot replaces the rope; otherwise the old anchor object would stay behind in the
    // scene.
    if (AnchorTransform) DetachRope();
    GameObject* anchor = GameObject::Create("anchorpoint");
    anchor->transform()->SetPosition(hit.point);
    if (Transform* onto = hit.collider ? hit.collider->transform() : hit.transform)
        anchor->transform()->SetParent(onto, true);
    AnchorTransform = anchor->transform();
    RopeAttached = true;
    if (line) line->Show(AnchorTransform);
}

void RopeFiringMechanic::Update() {
    if (RopeAttached && !AnchorTransform) {
        // The anchor went with the object it was on.
        RopeAttached = false;
        GiveControlBack();
        return;
    }
    if (!AnchorTransform) return;
    const Vector3 own = transform()->position();
    const Vector3 to = AnchorTransform->position();
    if ((to - own).magnitude() <= kArriveDistance) {
        if (anim) anim->SetBool("RaycastFly", false);
        if (HeroCtrl* hero = Hero()) hero->SetEnabled(true);
        Debug::Log("DetectAnchorpoint");
        DetachRope();
    }
    // The flag is tested again because arrival has just cleared it, so no pull is added in that
    // frame.
    if (RopeAttached && rigidbodyRef)
        rigidbodyRef->AddForce(Vector3::Normalize(to - own) * ForceMagnitude, TypeOfForceToApply);
}

// Reference and flag must go together: a flag left set would make the next Update report a lost
// anchor.
void RopeFiringMechanic::DetachRope() {
    if (AnchorTransform) Object::Destroy(AnchorTransform->gameObject());
    AnchorTransform.reset();
    RopeAttached = false;
    if (line) line->Hide();
}

void RopeFiringMechanic::GiveControlBack() {
    if (anim) anim->SetBool("RaycastFly", false);
    if (HeroCtrl* hero = Hero()) hero->SetEnabled(true);
    if (line) line->Hide();
}

void RopeFiringMechanic::Inspect(Inspector& in) {
    in.Field("RopeAttached", RopeAttached);
    in.Field("ForceMagnitude", ForceMagnitude);
    in.Field("MaximumRopeLength", MaximumRopeLength);
}
