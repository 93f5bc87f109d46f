#include "content/level1/MissionPeople.h"

#include <memory>

#include "content/HumanoidRig.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace {
const Color DressColor{0.9f, 0.5f, 0.8f, 1};
const Color Skin{0.92f, 0.74f, 0.62f, 1};

const Color JacketColor{0.22f, 0.23f, 0.27f, 1};
const Color JeansColor{0.16f, 0.2f, 0.32f, 1};

// Idle at rest: the locomotion blend at speed 0.
std::shared_ptr<const AnimatorController> StandingController() {
    static const std::shared_ptr<const AnimatorController> controller =
        AnimatorController::Load(AssetPath::Resolve("anim/locomotion.json"));
    return controller;
}

// Thighs forward, shins down, hands out on the wheel.
std::shared_ptr<const AnimatorController> SeatedController() {
    static const std::shared_ptr<const AnimatorController> controller =
        AnimatorController::Load(AssetPath::Resolve("anim/people/seated.json"));
    return controller;
}

// A dress from the shoulders to the knees, bare forearms and calves, light shoes.
BodyLook Dress() {
    using R = BodyLook::Region;
    BodyLook look = BodyLook::Clothes(Skin);
    for (R r : {R::Torso, R::UpperArms, R::Hips})
        look[r] = {BodyLook::Paint::Primary, Color::white(), false};
    look[R::LowerLegs] = {BodyLook::Paint::Own, Skin, false};
    look[R::Feet] = {BodyLook::Paint::Own, Color{0.85f, 0.85f, 0.88f, 1}, false};
    return look;
}
} // namespace

GameObject* MissionPeople::AddHostage(GameObject* volume, const Vector3& feet, float yaw) {
    HumanoidRigSettings settings;
    settings.name = "Body";
    settings.layer = LayerMask::IgnoreRaycast;
    settings.position = feet;
    settings.yaw = yaw;
    settings.proportions = HumanoidRig::Scaled(0.9f);
    settings.capsuleRadius = 0.27f;
    settings.controller = StandingController();
    settings.material = Material(DressColor);
    settings.look = Dress();
    const HumanoidRigParts rig = HumanoidRig::Build(settings);
    // She stands where she is put; only the rescue moves her, by turning her volume off.
    rig.body->SetIsKinematic(true);
    rig.root->transform()->SetParent(volume->transform(), true);
    return rig.root;
}

GameObject* MissionPeople::AddDriver(GameObject* vehicle, const Vector3& seat) {
    HumanoidRigSettings settings;
    settings.name = "Driver";
    settings.layer = LayerMask::IgnoreRaycast;
    settings.proportions = HumanoidRig::Scaled(0.95f);
    // Seated, the hips keep their height above the root: the root sits that far below the seat.
    settings.position =
        vehicle->transform()->TransformPoint(seat - Vector3(0, settings.proportions.hipsHeight(), 0));
    settings.yaw = vehicle->transform()->rotation().eulerAngles().y;
    settings.controller = SeatedController();
    settings.material = Material(JacketColor, TexturePattern::None, JeansColor);
    settings.look = BodyLook::Clothes(Color{0.70f, 0.52f, 0.40f, 1});
    const HumanoidRigParts rig = HumanoidRig::Build(settings);
    rig.body->SetIsKinematic(true);
    rig.capsule->SetEnabled(false);
    rig.root->transform()->SetParent(vehicle->transform(), true);
    return rig.root;
}
