#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/BodyLook.h"
#include "platform/render/Material.h"

class AnimatorController;
class CapsuleCollider;
class Collider;
class GameObject;
class Rigidbody;
class SkeletonRenderer;

// What every humanoid of the game is built from: hero, pedestrians and enemies differ only in
// these values and in the components their own builders add on top.
struct HumanoidRigSettings {
    std::string name;
    std::string tag = "Untagged";
    // Layer of the root object: its body, capsule and hit trigger. The bones stay on the ragdoll layer.
    int layer = LayerMask::Default;
    Vector3 position;
    float yaw = 0;

    // Bone lengths; HumanoidRig::Scaled gives taller or shorter people of the same build.
    HumanoidProportions proportions;
    float capsuleRadius = 0.3f;
    // Mass of the root body and of the ragdoll bones together.
    float mass = 1;
    float ragdollMass = 70;

    std::shared_ptr<const AnimatorController> controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // The figure drawn from the skeleton: a skinned body dressed by `look`, whose Primary and
    // Secondary regions wear the material's colour and pattern colour, `girth` above 1 for a
    // heavier build. Limb and head radii serve skeletons drawn without a body.
    Material material;
    BodyLook look = BodyLook::Clothes();
    float girth = 1;
    float limbRadius = 0.07f;
    float headRadius = 0.12f;

    // A trigger capsule on a child object ("HitTrigger") that receives the hero's blows apart from
    // the solid capsule; off unless the character's rules want one.
    bool hitTrigger = false;
};

// The pieces of a built humanoid, for the builder that adds the character's own components.
struct HumanoidRigParts {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    HumanoidSkeleton* skeleton = nullptr;
    Animator* animator = nullptr;
    SkeletonRenderer* figure = nullptr;
    Collider* hitTrigger = nullptr;
};

// Builds the shared humanoid: root object with a body and a capsule standing on its feet, the
// skeleton under it with passive ragdoll bones (kinematic trigger capsules and joints on the ragdoll
// layer), the animator on the skeleton and the figure that draws it. Call inside a construction
// scope so the character's behaviours wake after their editor values are set.
class HumanoidRig {
public:
    static HumanoidRigParts Build(const HumanoidRigSettings& settings);
    // The default build scaled by `factor` (1 = the hero's size).
    static HumanoidProportions Scaled(float factor);
    // Everyday clothes for a passer-by: a skin tone, a shirt and trousers picked by `seed` (the same
    // seed, the same person), on the skinned body's Clothes look.
    static void DressAsPasserBy(HumanoidRigSettings& settings, uint32_t seed);
    // Height of a standing humanoid of these proportions, soles to the top of the head.
    static float StandingHeight(const HumanoidProportions& p);
};
