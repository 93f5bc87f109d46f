#include "content/HumanoidRig.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkeletonRenderer.h"

HumanoidProportions HumanoidRig::Scaled(float factor) {
    HumanoidProportions p;
    for (float* length : {&p.hipWidth, &p.pelvis, &p.spine, &p.chest, &p.neck, &p.head, &p.shoulderWidth,
                          &p.upperArm, &p.lowerArm, &p.hand, &p.upperLeg, &p.lowerLeg, &p.foot})
        *length *= factor;
    return p;
}

float HumanoidRig::StandingHeight(const HumanoidProportions& p) {
    return p.hipsHeight() + p.pelvis + p.spine + p.chest + p.neck + p.head;
}

HumanoidRigParts HumanoidRig::Build(const HumanoidRigSettings& s) {
    HumanoidRigParts parts;
    GameObject* root = GameObject::Create(s.name);
    root->tag = s.tag;
    root->layer = s.layer;
    root->transform()->SetPositionAndRotation(s.position, Quaternion::Euler(0, s.yaw, 0));
    parts.root = root;

    parts.body = root->AddComponent<Rigidbody>();
    parts.body->SetMass(s.mass);
    const float height = std::max(StandingHeight(s.proportions), 2 * s.capsuleRadius);
    parts.capsule = root->AddComponent<CapsuleCollider>();
    parts.capsule->SetRadius(s.capsuleRadius);
    parts.capsule->SetHeight(height);
    parts.capsule->SetCenter({0, height * 0.5f, 0});

    parts.skeleton = HumanoidSkeleton::Build(root, s.proportions);
    parts.animator = root->AddComponent<Animator>();
    parts.animator->SetSkeleton(parts.skeleton);
    parts.animator->SetUpdateMode(s.updateMode);
    if (s.controller) parts.animator->SetRuntimeAnimatorController(s.controller);

    RagdollSettings ragdoll;
    ragdoll.totalMass = s.ragdollMass;
    ragdoll.layer = LayerMask::Ragdoll;
    parts.skeleton->AddRagdoll(ragdoll);

    parts.figure = root->AddComponent<SkeletonRenderer>();
    parts.figure->material = s.material;
    parts.figure->limbRadius = s.limbRadius;
    parts.figure->headRadius = s.headRadius;
    parts.figure->skinned = true;
    parts.figure->look = s.look;
    parts.figure->girth = s.girth;

    if (s.hitTrigger) {
        GameObject* volume = GameObject::Create("HitTrigger", root);
        volume->tag = s.tag;
        volume->layer = s.layer;
        auto* trigger = volume->AddComponent<CapsuleCollider>();
        trigger->SetRadius(s.capsuleRadius * 1.2f);
        trigger->SetHeight(height);
        trigger->SetCenter({0, height * 0.5f, 0});
        trigger->SetIsTrigger(true);
        parts.hitTrigger = trigger;
    }
    return parts;
}
