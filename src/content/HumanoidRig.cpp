/*
 * Assembles a humanoid from one settings struct and hands back pointers to its pieces. Build
 * creates the root, then its physics, skeleton, animator and figure, all on that root. The helpers
 * prepare or measure the settings beforehand: Scaled resizes the bones, DressAsPasserBy picks
 * colours, and StandingHeight also gives Build its capsule height.
 */
#include "content/HumanoidRig.h"

#include <algorithm>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkeletonRenderer.h"

// Multiplies the default lengths through a list of member pointers. A length left out of the list
// would keep its default size at every factor.
HumanoidProportions HumanoidRig::Scaled(float factor) {
    HumanoidProportions p;
    for (float* length : {&p.hipWidth, &p.pelvis, &p.spine, &p.chest, &p.neck, &p.head, &p.shoulderWidth,
                          &p.upperArm, &p.lowerArm, &p.hand, &p.upperLeg, &p.lowerLeg, &p.foot})
        *length *= factor;
    return p;
}

void HumanoidRig::DressAsPasserBy(HumanoidRigSettings& s, uint32_t seed) {
    static const Color skins[] = {{0.96f, 0.80f, 0.69f, 1}, {0.88f, 0.68f, 0.54f, 1},
                                  {0.76f, 0.57f, 0.42f, 1}, {0.60f, 0.42f, 0.30f, 1},
                                  {0.45f, 0.31f, 0.22f, 1}, {0.33f, 0.22f, 0.16f, 1}};
    static const Color shirts[] = {{0.85f, 0.85f, 0.82f, 1}, {0.20f, 0.35f, 0.65f, 1},
                                   {0.70f, 0.20f, 0.22f, 1}, {0.25f, 0.55f, 0.35f, 1},
                                   {0.90f, 0.70f, 0.20f, 1}, {0.45f, 0.30f, 0.55f, 1},
                                   {0.15f, 0.15f, 0.17f, 1}, {0.95f, 0.55f, 0.60f, 1},
                                   {0.40f, 0.60f, 0.75f, 1}, {0.60f, 0.45f, 0.30f, 1}};
    static const Color trousers[] = {{0.18f, 0.22f, 0.35f, 1}, {0.12f, 0.12f, 0.13f, 1},
                                     {0.45f, 0.40f, 0.32f, 1}, {0.30f, 0.32f, 0.35f, 1},
                                     {0.55f, 0.50f, 0.42f, 1}, {0.25f, 0.18f, 0.14f, 1}};
    // Three independent picks from one well-mixed seed.
    uint32_t h = seed + 0x9e3779b9u;
    // Unsigned arithmetic wraps, so the mixing is well defined for every seed, and neighbouring
    // seeds end up with unrelated bytes.
    h = (h ^ (h >> 16)) * 0x7feb352du;
    h = (h ^ (h >> 15)) * 0x846ca68bu;
    h ^= h >> 16;
    // Each pick uses its own byte of the hash, reduced to the table's size: a byte of 200 gives
    // skin 2 of the six (200 % 6) or shirt 0 of the ten. Adding or reordering colours therefore
    // changes who a given seed produces.
    s.look = BodyLook::Clothes(skins[(h & 0xff) % std::size(skins)]);
    s.material.color = shirts[((h >> 8) & 0xff) % std::size(shirts)];
    s.material.patternColor = trousers[((h >> 16) & 0xff) % std::size(trousers)];
}

// Adds the bones stacked above the hips to the height of the hips; arms and widths play no part.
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
    // A capsule cannot be shorter than its two round ends, so a radius of 0.3 forces a height of
    // at least 0.6 however short the figure is.
    const float height = std::max(StandingHeight(s.proportions), 2 * s.capsuleRadius);
    parts.capsule = root->AddComponent<CapsuleCollider>();
    parts.capsule->SetRadius(s.capsuleRadius);
    parts.capsule->SetHeight(height);
    // Raising the centre by half the height puts the bottom of the capsule at the root's origin,
    // where the feet stand.
    parts.capsule->SetCenter({0, height * 0.5f, 0});

    // The skeleton comes before the animator, which needs it, and before the ragdoll, which is
    // added to its bones.
    parts.skeleton = HumanoidSkeleton::Build(root, s.proportions);
    parts.animator = root->AddComponent<Animator>();
    parts.animator->SetSkeleton(parts.skeleton);
    parts.animator->SetUpdateMode(s.updateMode);
    // Without a controller the animator is still created, so the caller can set one later through
    // the returned parts.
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
        // A fifth wider than the solid capsule, 0.36 against 0.3, so a blow can reach the trigger
        // before the solid body stops it. Without the setting, parts.hitTrigger stays null.
        trigger->SetRadius(s.capsuleRadius * 1.2f);
        trigger->SetHeight(height);
        trigger->SetCenter({0, height * 0.5f, 0});
        trigger->SetIsTrigger(true);
        parts.hitTrigger = trigger;
    }
    return parts;
}
