/*
 * Turns the shared humanoid into an enemy. Build translates a Look into rig settings and passes
 * the finished rig to Dress, which also accepts rigs built elsewhere. Dress sets the physics to
 * its resting state and attaches the gun, muzzle and web. Fists, the count object and the bullet
 * prefab are separate extras that a builder requests as needed.
 */
#include "content/adversaries/EnemyRig.h"

#include "adversaries/BulletTarget.h"
#include "adversaries/EnemyKit.h"
#include "adversaries/RagdollHandOff.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr float BulletRadius = 0.12f;
constexpr float FistRadius = 0.15f;
const Color BulletColor{1.0f, 0.85f, 0.3f, 1};
const Color WebColor{0.95f, 0.95f, 0.97f, 1};
} // namespace

// The local static loads the file on the first call and shares the result afterwards. If loading
// throws, nothing is stored and the next call tries again.
std::shared_ptr<const AnimatorController> EnemyRig::Controller() {
    static const std::shared_ptr<const AnimatorController> controller =
        AnimatorController::Load(AssetPath::Resolve("anim/enemy/enemyC.json"));
    return controller;
}

// Cached apart from the common controller. Build assigns the common one, so a boss's builder has
// to put this one on the animator afterwards.
std::shared_ptr<const AnimatorController> EnemyRig::BossController() {
    static const std::shared_ptr<const AnimatorController> controller =
        AnimatorController::Load(AssetPath::Resolve("anim/enemy/bossC.json"));
    return controller;
}

EnemyRig::Look EnemyRig::BossLook() {
    using R = BodyLook::Region;
    // The values follow the order of Look's fields: colour, trim, scale 1.4, girth 1.45, shoulders
    // 1.35, dress. Reordering those fields would change their meaning here.
    Look look{Color{0.16f, 0.16f, 0.18f, 1},
              Color{0.62f, 0.08f, 0.08f, 1},
              1.4f,
              1.45f,
              1.35f,
              BodyLook::Clothes(Color{0.58f, 0.42f, 0.32f, 1})};
    // The coat (the material's colour) over the arms and down the thighs, the shirt showing at the
    // chest, black trousers below the coat and heavy boots.
    for (R r : {R::UpperArms, R::LowerArms, R::Hips})
        look.dress[r] = {BodyLook::Paint::Primary, Color::white(), false};
    look.dress[R::Torso] = {BodyLook::Paint::Secondary, Color::white(), false};
    look.dress[R::Neck] = {BodyLook::Paint::Secondary, Color::white(), false};
    // Own paint takes the colour given here, so the trousers and boots stay the same whatever the
    // material's two colours are.
    look.dress[R::LowerLegs] = {BodyLook::Paint::Own, Color{0.07f, 0.07f, 0.08f, 1}, false};
    look.dress[R::Feet] = {BodyLook::Paint::Own, Color{0.22f, 0.14f, 0.08f, 1}, false};
    look.dress.smoothness = 0.35f;
    return look;
}

EnemyRig::Parts EnemyRig::Build(const std::string& name, const std::string& tag, const Vector3& position,
                                float yaw, const Look& look, GameObject* parent) {
    HumanoidRigSettings settings;
    settings.name = name;
    settings.tag = tag;
    settings.position = position;
    settings.yaw = yaw;
    settings.proportions = HumanoidRig::Scaled(look.scale);
    settings.proportions.shoulderWidth *= look.shoulders;
    // Hips widen by half as much as the shoulders: shoulders of 1.35 give hips of 1.175, on top of
    // the overall scale.
    settings.proportions.hipWidth *= 1 + (look.shoulders - 1) * 0.5f;
    settings.girth = look.girth;
    // The capsule takes up only 30% of the extra girth. For the boss that is 0.3 * 1.4 * 1.135,
    // about 0.48, so a heavy build does not become much harder to steer through gaps.
    settings.capsuleRadius = 0.3f * look.scale * (1 + (look.girth - 1) * 0.3f);
    settings.controller = Controller();
    settings.material = Material(look.color, TexturePattern::Checker, look.trim, Vector2(2, 2));
    settings.look = look.dress;
    settings.limbRadius = 0.075f * look.scale;
    settings.headRadius = 0.12f * look.scale;
    settings.hitTrigger = true;
    const HumanoidRigParts rig = HumanoidRig::Build(settings);
    // The rig is created without a parent and attached only once it is complete.
    if (parent) rig.root->transform()->SetParent(parent->transform(), true);
    return Dress(rig, look.scale);
}

// Expects a rig with a body and a skeleton. The scale should be the one the bones were built with,
// since the muzzle and web offsets are multiplied by it.
EnemyRig::Parts EnemyRig::Dress(const HumanoidRigParts& rig, float scale) {
    Parts parts;
    parts.rig = rig;
    GameObject* root = rig.root;
    // Steps move it, not forces; a kinematic body still meets the hero's blows and the route volumes.
    parts.rig.body->SetIsKinematic(true);
    // Solid but off at rest, so that DisableRaggDoll(true) drops a real ragdoll.
    for (Rigidbody* bone : rig.skeleton->ragdollBodies())
        if (auto* capsule = bone->GetComponent<CapsuleCollider>()) capsule->SetIsTrigger(false);
    EnemyKit::SetRagdoll(rig.skeleton->hips(), false);
    root->AddComponent<RagdollHandOff>()->root = rig.skeleton->hips();

    // A skeleton without a right hand gets neither gun nor muzzle, and parts.muzzle stays null for
    // the caller to handle.
    if (Transform* hand = parts.rig.skeleton->bone(HumanBodyBones::RightHand)) {
        GameObject* gun = GameObject::Create("Gun", hand->gameObject());
        gun->transform()->SetLocalPosition({0, -0.05f, 0.1f});
        gun->transform()->SetLocalScale({0.05f, 0.1f, 0.25f});
        gun->AddComponent<MeshRenderer>(Mesh::Box(), Material(Color{0.1f, 0.1f, 0.11f, 1}));
        // The muzzle hangs from the root, not the hand, so the arm's animation does not shift the
        // point bullets start from. At scale 1.4 it sits 2.03 above the feet; the 0.6 forward is
        // not scaled.
        GameObject* muzzle = GameObject::Create("Muzzle", root);
        muzzle->transform()->SetLocalPosition({0.2f * scale, 1.45f * scale, 0.6f});
        parts.muzzle = muzzle->transform();
    }
    parts.web = GameObject::Create("SpiderWeb", root);
    parts.web->transform()->SetLocalPosition({0, 1.0f * scale, 0});
    // Stretched into a tall, half-transparent shell around the middle of the body, and kept
    // inactive until the enemy is caught.
    parts.web->transform()->SetLocalScale(Vector3(0.9f, 1.9f, 0.9f) * scale);
    parts.web->AddComponent<MeshRenderer>(Mesh::Sphere(), Material(Color{0.95f, 0.95f, 0.97f, 0.55f}));
    parts.web->SetActive(false);
    return parts;
}

// Returns the right fist first, then the left. A missing hand is skipped, so the list may hold
// fewer than two and its positions should not be taken for granted.
std::vector<Ref<Collider>> EnemyRig::AddFists(const Parts& parts, float scale) {
    std::vector<Ref<Collider>> fists;
    for (HumanBodyBones hand : {HumanBodyBones::RightHand, HumanBodyBones::LeftHand}) {
        Transform* bone = parts.rig.skeleton->bone(hand);
        if (!bone) continue;
        GameObject* fist =
            GameObject::Create(hand == HumanBodyBones::RightHand ? "FistR" : "FistL", bone->gameObject());
        fist->tag = "TvsPunch";
        fist->layer = LayerMask::IgnoreRaycast;
        auto* sphere = fist->AddComponent<SphereCollider>();
        // Grows with the body: 0.15 becomes 0.21 on a boss of scale 1.4.
        sphere->SetRadius(FistRadius * scale);
        sphere->SetIsTrigger(true);
        sphere->SetEnabled(false);
        fists.emplace_back(sphere);
    }
    return fists;
}

// An empty marker known by its tag. As a child of the enemy it belongs to that body and needs no
// position of its own.
GameObject* EnemyRig::AddCountObject(GameObject* enemy) {
    GameObject* count = GameObject::Create("DestroyAble", enemy);
    count->tag = "DestroyAble";
    return count;
}

// Each call makes a new prefab, so callers that want to share a template keep the returned
// reference.
PrefabRef EnemyRig::Bullet(bool web) {
    return std::make_shared<Prefab>(web ? "WebBullet" : "EnemyBullet", [web] {
        GameObject* bullet = GameObject::Create(web ? "WebBullet" : "EnemyBullet");
        bullet->layer = LayerMask::IgnoreRaycast;
        const float radius = web ? BulletRadius * 2.5f : BulletRadius;
        // The object's scale carries the size: a web ball has radius 0.12 * 2.5 = 0.3 and scale
        // 0.6, and the collider's local radius of 0.5 brings it back to 0.3. Changing one without
        // the other would separate the visible ball from its hit volume.
        bullet->transform()->SetLocalScale(Vector3(1, 1, 1) * (2 * radius));
        bullet->AddComponent<MeshRenderer>(Mesh::Sphere(), Material(web ? WebColor : BulletColor))
            ->castShadows = false;
        auto* sphere = bullet->AddComponent<SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetIsTrigger(true);
        // Kinematic and a trigger: forces do not move the bullet, and it detects overlaps without
        // pushing what it meets.
        bullet->AddComponent<Rigidbody>()->SetIsKinematic(true);
        bullet->AddComponent<BulletTarget>();
        return bullet;
    });
}
