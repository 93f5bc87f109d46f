/*
 * Assembles the playable hero on top of the shared humanoid rig. Build fills the rig's settings,
 * adds the rope, obstacle and controller components, then passes the object and its controller to
 * the hit volume, weapon and web steps. Those steps find bones through the skeleton, hang new
 * objects on them and store the results in the controller's fields, so the rig and the controller
 * must both exist first. The state machines come from function-level statics shared by later
 * calls.
 */
#include "content/level1/HeroRig.h"

#include "content/level1/HeroWebRig.h"
#include <string>

#include "content/HumanoidRig.h"
#include "hero/HeroCtrl.h"
#include "hero/RopeThrow.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/AssetPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {
using B = HumanBodyBones;

// A trigger volume on the ignore-raycast layer, switched on by the attack clips' events.
Collider* HitVolume(Transform* bone, const char* name, const char* tag) {
    // Being a child of the bone, the volume follows the animated hand or foot with no code of its
    // own. It starts disabled, so merely brushing past something does not count as a blow.
    GameObject* volume = GameObject::Create(name, bone->gameObject());
    volume->tag = tag;
    volume->layer = LayerMask::IgnoreRaycast;
    auto* sphere = volume->AddComponent<SphereCollider>();
    sphere->SetRadius(0.12f);
    sphere->SetIsTrigger(true);
    sphere->SetEnabled(false);
    return sphere;
}
} // namespace

// The static is filled on the first call, and later calls return the same controller. If loading
// throws, the static stays unset and the next call tries again.
std::shared_ptr<const AnimatorController> HeroRig::BaseController() {
    static const std::shared_ptr<const AnimatorController> controller =
        AnimatorController::Load(AssetPath::Resolve("anim/hero/baseC.json"));
    return controller;
}

// The climb, swim and fly state machines, loaded once per run.
HeroCtrl::AnimControllers HeroRig::ModeControllers() {
    // The lambda lets the whole set be built in one initialisation, so a failed load never leaves
    // a half-filled set behind for later callers.
    static const HeroCtrl::AnimControllers controllers = [] {
        HeroCtrl::AnimControllers c;
        // The same instance Build hands to the rig, not a second load of the file.
        c.baseC = BaseController();
        c.climb = AnimatorController::Load(AssetPath::Resolve("anim/hero/climb.json"));
        c.swim = AnimatorController::Load(AssetPath::Resolve("anim/hero/swim.json"));
        c.fly = AnimatorController::Load(AssetPath::Resolve("anim/hero/fly.json"));
        return c;
    }();
    return controllers;
}

HeroCtrl* HeroRig::Build(const Vector3& position, float yaw) {
    HumanoidRigSettings settings;
    settings.name = "Hero";
    settings.tag = "Player";
    settings.position = position;
    settings.yaw = yaw;
    // The navigation obstacle below uses the same radius, so the space passers-by avoid matches
    // the space his capsule fills. Change both together.
    settings.capsuleRadius = kCapsuleRadius;
    settings.ragdollMass = kRagdollMass;
    settings.controller = BaseController();
    settings.updateMode = AnimatorUpdateMode::AnimatePhysics;
    // The suit: red with web lines over the blue of the arms' and legs' sides.
    settings.material = Material(Color{0.78f, 0.08f, 0.10f, 1}, TexturePattern::Checker,
                                 Color{0.10f, 0.18f, 0.62f, 1}, Vector2(2, 2));
    settings.look = BodyLook::Suit();
    settings.limbRadius = 0.07f;
    GameObject* hero = HumanoidRig::Build(settings).root;

    // Has to be added before HeroWebRig::Build runs, because that step looks it up on the hero and
    // sets its rope and layers.
    hero->AddComponent<RopeThrow>();
    // Passers-by walk round him rather than into him.
    hero->AddComponent<NavMeshObstacle>()->radius = kCapsuleRadius;
    auto* ctrl = hero->AddComponent<HeroCtrl>();
    ctrl->CurrentHealth = 100;
    // Only a stored value of 1 turns this on; any other number leaves it off.
    ctrl->sprintHold = PlayerPrefs::GetInt(HeroCtrl::kSprintHoldKey) == 1;
    ctrl->groundLayers = ctrl->groundLayers1 = LayerMask::Ground;
    // He runs up and climbs over buildings and the climb walls, not lamp posts, trees, cars or people.
    ctrl->wallRunLayers = LayerMask::Of({LayerMask::Default, LayerMask::Climb});
    ctrl->animCtrl = ModeControllers();
    AddHitVolumes(hero, *ctrl);
    AddWeapons(hero, *ctrl);
    HeroWebRig::Build(hero, *ctrl);
    return ctrl;
}

// A bone the skeleton lacks adds no entry, so the right-first order relies on both bones of a pair
// being present. Entries are appended, so this runs once per controller.
void HeroRig::AddHitVolumes(GameObject* hero, HeroCtrl& ctrl) {
    auto* skeleton = hero->GetComponent<HumanoidSkeleton>();
    // Right first: element 0 of each list is the right hand or foot.
    for (B hand : {B::RightHand, B::LeftHand})
        if (Transform* t = skeleton->bone(hand))
            ctrl.punchCollider.push_back(HitVolume(t, hand == B::LeftHand ? "PunchL" : "PunchR", "Punch"));
    for (B foot : {B::RightFoot, B::LeftFoot})
        if (Transform* t = skeleton->bone(foot))
            ctrl.FootCollider.push_back(HitVolume(t, foot == B::LeftFoot ? "FootL" : "FootR", "Foot"));
}

namespace {
// A weapon prop: a box under a bone, hidden by the controller at creation.
GameObject* Prop(const char* name, Transform* bone, const Vector3& offset, const Vector3& euler,
                 const Vector3& size, const Color& color) {
    // Offset and angles are in the bone's own space. Size goes into the transform's scale, so one
    // box shape serves every prop, and whatever is added to a prop later is scaled with it.
    GameObject* prop = GameObject::Create(name, bone->gameObject());
    prop->transform()->SetLocalPosition(offset);
    prop->transform()->SetLocalRotation(Quaternion::Euler(euler));
    prop->transform()->SetLocalScale(size);
    prop->AddComponent<MeshRenderer>(Mesh::Box(), Material(color));
    return prop;
}
} // namespace

void HeroRig::AddWeapons(GameObject* hero, HeroCtrl& ctrl) {
    auto* skeleton = hero->GetComponent<HumanoidSkeleton>();
    Transform* hand = skeleton->bone(B::RightHand);
    Transform* offHand = skeleton->bone(B::LeftHand);
    Transform* back = skeleton->bone(B::Chest);
    Transform* hips = skeleton->hips();
    // All or nothing: the check comes before the first prop is made, so a skeleton missing one of
    // these bones gets no weapons at all rather than a partial set.
    if (!hand || !offHand || !back || !hips) return;
    const Color steel{0.75f, 0.77f, 0.80f, 1}, gun{0.12f, 0.12f, 0.13f, 1}, wood{0.45f, 0.28f, 0.14f, 1};
    HeroCtrl::Weapons& w = ctrl.weapons;

    // The offset is half the length, so the blade runs from 0 to 0.9 along the hand's z axis, with
    // its near end at the hand.
    GameObject* sword = Prop("sword_Hand", hand, {0, -0.05f, 0.45f}, {0, 0, 0}, {0.04f, 0.08f, 0.9f}, steel);
    sword->tag = "Sword";
    sword->layer = LayerMask::IgnoreRaycast;
    // The sword is the one prop with a collider. Like the fist volumes it is a trigger that starts
    // disabled, and the controller reaches it through SwardCollider.
    auto* blade = sword->AddComponent<BoxCollider>();
    blade->SetIsTrigger(true);
    blade->SetEnabled(false);
    w.sword_Hand = sword;
    ctrl.SwardCollider = blade;
    // The holstered sword is a separate object. Its long side lies along y instead of z, and the
    // 40 degree turn about z slants it across the back.
    w.sword_Holster =
        Prop("sword_Holster", back, {0.1f, 0.05f, -0.18f}, {0, 0, 40}, {0.04f, 0.9f, 0.08f}, steel);
    w.pistol_Hand = Prop("pistol_Hand", hand, {0, -0.04f, 0.1f}, {0, 0, 0}, {0.04f, 0.12f, 0.22f}, gun);
    w.pistol_Holster = Prop("pistol_Holster", hips, {0.2f, -0.1f, 0}, {0, 0, 0}, {0.05f, 0.2f, 0.12f}, gun);
    w.rifle_Hand = Prop("rifle_Hand", hand, {0, -0.04f, 0.3f}, {0, 0, 0}, {0.05f, 0.12f, 0.8f}, gun);
    w.rifle_Holster = Prop("rifle_Holster", back, {-0.1f, 0, -0.2f}, {0, 0, -35}, {0.05f, 0.8f, 0.1f}, gun);
    w.bow_Hand = Prop("bow_Hand", offHand, {0, -0.04f, 0.05f}, {0, 0, 0}, {0.03f, 1.0f, 0.05f}, wood);
    w.bow_Holster = Prop("bow_Holster", back, {0, 0, -0.2f}, {0, 0, 60}, {0.03f, 1.0f, 0.05f}, wood);
    w.bow_Quiver = Prop("bow_Quiver", back, {0.12f, 0, -0.2f}, {0, 0, -15}, {0.1f, 0.6f, 0.1f}, wood);
    // The flashes sit at the muzzles; the pistol's clip fires Shooting, the rifle's GunShooting.
    const Color flash{1.0f, 0.82f, 0.3f, 1};
    // The pistol ends at 0.1 + 0.11 = 0.21 along z, where its flash begins (0.32 - 0.11). The
    // rifle ends at 0.7, and its flash begins at 0.82 - 0.14 = 0.68. Resizing or moving a gun
    // means moving its flash too.
    ctrl.muzzleflash = Prop("muzzleflash", hand, {0, -0.02f, 0.32f}, {0, 0, 45}, {0.2f, 0.2f, 0.22f}, flash);
    ctrl.muzzleflash1 =
        Prop("muzzleflash1", hand, {0, -0.02f, 0.82f}, {0, 0, 45}, {0.24f, 0.24f, 0.28f}, flash);
    // Only the renderers are switched off; the flash objects themselves stay active.
    for (GameObject* f : {ctrl.muzzleflash.get(), ctrl.muzzleflash1.get()})
        f->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* spawn = GameObject::Create("Throwspawnpoint", hand->gameObject());
    spawn->transform()->SetLocalPosition({0, 0, 0.3f});
    ctrl.Throwspawnpoint = spawn;
}
