#include "platform/vehicle/VehicleEntry.h"

#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// How far above the door the ground is looked for when getting out.
constexpr float kGroundProbe = 3;
} // namespace

void VehicleEntry::Awake() {
    if (!player) player = GameObject::FindWithTag("Player");
}

VehicleController* VehicleEntry::CarInReach() const {
    if (!player) return nullptr;
    const Vector3 at = player->transform()->position();
    VehicleController* best = nullptr;
    float bestDistance = reach;
    for (VehicleController* car : VehicleController::all()) {
        if (!car->canEnter) continue;
        const float d = Vector3::Distance(car->transform()->position(), at);
        if (d < bestDistance) {
            bestDistance = d;
            best = car;
        }
    }
    return best;
}

void VehicleEntry::Update() {
    // The car went (a wreck removed): he is back on his feet where he was riding.
    if (riding_ && !driven_) GetOut();
    const bool inReach = driven_ || CarInReach();
    if (GameObject* button = enterButton.get(); button && button->activeSelf() != inReach)
        button->SetActive(inReach);
    if (!Input::GetKeyDown(enterKey)) return;
    if (driven_)
        GetOut();
    else if (VehicleController* car = CarInReach())
        GetIn(*car);
}

void VehicleEntry::LateUpdate() {
    if (driven_) RideAlong();
}

// He rides along inside, so whatever looks for the player (police, traffic, the camera) finds him
// where the car is.
void VehicleEntry::RideAlong() {
    if (player) player->transform()->SetPosition(driven_->transform()->position());
}

void VehicleEntry::GetIn(VehicleController& car) {
    GameObject* hero = player.get();
    if (!hero || driven_) return;
    driven_ = &car;
    riding_ = true;
    if (Behaviour* control = playerController.get()) control->SetEnabled(false);
    if (auto* body = hero->GetComponent<Rigidbody>()) {
        body->SetVelocity(Vector3::zero());
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
    Hide(true);
    car.SetStatus(VehicleStatus::Player);
    if (FollowCamera* camera = followCamera.get()) {
        savedHeight_ = camera->height;
        savedDistance_ = camera->distance;
        camera->Follow(&car);
        camera->height = cameraHeight;
        camera->distance = cameraDistance;
    }
    RideAlong();
}

void VehicleEntry::GetOut() {
    GameObject* hero = player.get();
    if (VehicleController* car = driven_.get()) {
        car->SetStatus(VehicleStatus::EmptyOn);
        if (hero) {
            const Transform* t = car->transform();
            Vector3 door = t->TransformPoint(doorOffset);
            RaycastHit ground;
            if (Physics::Raycast(door + Vector3(0, kGroundProbe, 0), Vector3::down(), ground,
                                 kGroundProbe * 2, LayerMask::Ground & ~LayerMask::Bit(LayerMask::Cars),
                                 QueryTriggerInteraction::Ignore))
                door.y = ground.point.y;
            hero->transform()->SetPositionAndRotation(door, Quaternion::Euler(0, t->eulerAngles().y, 0));
        }
    }
    driven_ = nullptr;
    riding_ = false;
    Hide(false);
    if (hero)
        if (auto* body = hero->GetComponent<Rigidbody>()) {
            body->SetVelocity(Vector3::zero());
            body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        }
    if (Behaviour* control = playerController.get()) control->SetEnabled(true);
    if (FollowCamera* camera = followCamera.get()) {
        camera->Follow(playerController ? static_cast<Component*>(playerController.get())
                       : hero           ? hero->transform()
                                        : nullptr);
        camera->height = savedHeight_;
        camera->distance = savedDistance_;
    }
}

// Out of sight and out of reach while inside: his renderers and colliders are off, and back on
// as they were when he gets out.
void VehicleEntry::Hide(bool hidden) {
    if (!hidden) {
        for (const Ref<Component>& c : hidden_) {
            if (auto* mesh = dynamic_cast<MeshRenderer*>(c.get())) mesh->SetEnabled(true);
            if (auto* skeleton = dynamic_cast<SkeletonRenderer*>(c.get())) skeleton->SetEnabled(true);
        }
        for (const Ref<Collider>& c : collidersOff_)
            if (c) c->SetEnabled(true);
        hidden_.clear();
        collidersOff_.clear();
        return;
    }
    GameObject* hero = player.get();
    if (!hero) return;
    for (MeshRenderer* mesh : hero->GetComponentsInChildren<MeshRenderer>())
        if (mesh->enabled()) {
            mesh->SetEnabled(false);
            hidden_.emplace_back(mesh);
        }
    for (SkeletonRenderer* skeleton : hero->GetComponentsInChildren<SkeletonRenderer>())
        if (skeleton->enabled()) {
            skeleton->SetEnabled(false);
            hidden_.emplace_back(skeleton);
        }
    for (Collider* c : hero->GetComponentsInChildren<Collider>())
        if (c->enabled()) {
            c->SetEnabled(false);
            collidersOff_.emplace_back(c);
        }
}

void VehicleEntry::Inspect(Inspector& in) {
    in.FieldRef("driven", driven_.get());
    in.Field("reach", reach);
    in.Field("carInReach", CarInReach() != nullptr);
}
