/*
 * Switches the player between walking and driving. Each Update looks for a car he could take, sets
 * the button and the speed display to match, and lets the enter key run GetIn or GetOut. GetIn
 * turns off his controller, freezes and hides him and saves the camera's height and distance;
 * GetOut undoes this from the saved values and lists, so the two must pair. ExitPoint tries each
 * exit spot for ground, then for room. The car is held by a Ref that may empty while he rides,
 * which riding_ lets Update notice.
 */
#include "platform/vehicle/VehicleEntry.h"

#include <string>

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
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// Where the ground is looked for when getting out: from a step above the car's middle down.
constexpr float kStepUp = 0.5f;
// Reaches from 0.5 above the car's middle to 2.5 below it; ground deeper than that counts as none.
constexpr float kGroundProbe = 3;
// The man getting out, as the spheres tested for room: his legs and his chest.
constexpr float kBodyRadius = 0.35f;
// With the 0.35 radius this sphere spans 0.15 to 0.85 above the feet, so level ground does not
// fill the spot.
constexpr float kLegHeight = 0.5f;
constexpr float kChestHeight = 1.4f;
// The line from the seat to the spot, so he does not get out through a wall or a fence.
constexpr float kSeatHeight = 1.0f;
} // namespace

VehicleEntry::VehicleEntry() : blockingLayers(LayerMask::Ground & ~LayerMask::Bit(LayerMask::Pedestrians)) {}

void VehicleEntry::Awake() {
    if (!player) player = GameObject::FindWithTag("Player");
}

VehicleController* VehicleEntry::CarInReach() const {
    if (!player) return nullptr;
    const Vector3 at = player->transform()->position();
    VehicleController* best = nullptr;
    // Starting at reach with a strict comparison leaves out a car exactly that far away; of two
    // equally near cars the first listed wins.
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

VehicleController* VehicleEntry::CarToGetInto() const {
    // canGetIn is tested before the call, since calling an empty std::function throws.
    if (driven_ || (canGetIn && !canGetIn())) return nullptr;
    return CarInReach();
}

void VehicleEntry::Update() {
    // The car went (a wreck removed): he is back on his feet where he was riding.
    if (riding_ && !driven_) GetOut();
    VehicleController* next = CarToGetInto();
    const bool inReach = driven_ || next;
    if (GameObject* button = enterButton.get(); button && button->activeSelf() != inReach)
        button->SetActive(inReach);
    ShowSpeed();
    if (VehicleController* car = driven_.get())
        for (const KeyCode key : hornKeys)
            if (Input::GetKeyDown(key)) car->Honk();
    if (!Input::GetKeyDown(enterKey)) return;
    if (driven_)
        GetOut();
    else if (next)
        GetIn(*next);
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
    // Refused while he drives: a second pass would save the car camera's height and distance as
    // the ones to go back to on foot.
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

void VehicleEntry::ShowSpeed() {
    const VehicleController* car = driven_.get();
    if (GameObject* panel = speedometer.get(); panel && panel->activeSelf() != (car != nullptr))
        panel->SetActive(car != nullptr);
    Text* text = speedText.get();
    if (!car || !text) {
        // A standing car shows 0, so -1 makes sure the text is written afresh the next time he
        // drives.
        shownSpeed_ = -1;
        return;
    }
    // Rounds to the nearest whole number: 49.6 becomes 50.1 and is cut to 50.
    const int kmh = static_cast<int>(car->vehicleSpeed + 0.5f);
    if (kmh == shownSpeed_) return;
    shownSpeed_ = kmh;
    text->text = std::to_string(kmh) + " km/h";
}

// The ground under a spot, no higher than a step above the car's middle (not the top of a wall
// beside it) and not far below: none over water or off the world.
bool VehicleEntry::FindGround(const VehicleController& car, Vector3& feet) const {
    // The incoming feet.y is ignored; with the car's middle at y = 1 the ray runs from 1.5 down to
    // -1.5.
    const Vector3 from(feet.x, car.transform()->position().y + kStepUp, feet.z);
    RaycastHit ground;
    // Cars are masked out so that a car's top is not taken for ground; on a miss feet stays as it
    // was.
    if (!Physics::Raycast(from, Vector3::down(), ground, kGroundProbe,
                          blockingLayers & ~LayerMask::Bit(LayerMask::Cars), QueryTriggerInteraction::Ignore))
        return false;
    feet.y = ground.point.y;
    return true;
}

bool VehicleEntry::SpotIsFree(const VehicleController& car, const Vector3& feet) const {
    // Tested against the full mask, unlike the two rays, so that a car standing on the spot can
    // block it.
    if (Physics::CheckSphere(feet + Vector3(0, kLegHeight, 0), kBodyRadius, blockingLayers,
                             QueryTriggerInteraction::Ignore) ||
        Physics::CheckSphere(feet + Vector3(0, kChestHeight, 0), kBodyRadius, blockingLayers,
                             QueryTriggerInteraction::Ignore))
        return false;
    // This ray starts within the car, so the Cars layer is left out of it, or the car's own body
    // could bar the way.
    const Vector3 seat = car.transform()->position() + Vector3(0, kSeatHeight, 0);
    const Vector3 chest = feet + Vector3(0, kChestHeight, 0);
    const Vector3 way = chest - seat;
    return !Physics::Raycast(seat, way, way.magnitude(), blockingLayers & ~LayerMask::Bit(LayerMask::Cars),
                             QueryTriggerInteraction::Ignore);
}

Vector3 VehicleEntry::ExitPoint(const VehicleController& car) const {
    const Transform* t = car.transform();
    for (const Vector3& spot : exitSpots) {
        Vector3 feet = t->TransformPoint(spot);
        // FindGround must come first: it sets feet.y, from which SpotIsFree measures the legs and
        // chest.
        if (FindGround(car, feet) && SpotIsFree(car, feet)) return feet;
    }
    // The height is added along the world's up, so a tilted car does not turn it sideways; a level
    // car with its middle at y = 0.6 puts his feet at 1.9.
    return t->position() + Vector3(0, roofSpot.y, 0) + t->rotation() * Vector3(roofSpot.x, 0, roofSpot.z);
}

// Also runs when the car is already gone: he is then not moved, only made visible, solid and
// controllable again.
void VehicleEntry::GetOut() {
    GameObject* hero = player.get();
    if (VehicleController* car = driven_.get()) {
        car->SetStatus(VehicleStatus::EmptyOn);
        // Only the car's heading is taken, so he stands upright after leaving it on a slope.
        if (hero)
            hero->transform()->SetPositionAndRotation(
                ExitPoint(*car), Quaternion::Euler(0, car->transform()->eulerAngles().y, 0));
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
        // A component that has gone since gives a null pointer, for which both casts yield null,
        // so it is skipped.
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
    // Only what is enabled now is switched off and listed, so a part that was already off stays
    // off when he gets out.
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
    // Asks about distance and canEnter alone, so it can be true while canGetIn refuses him.
    in.Field("carInReach", CarInReach() != nullptr);
    in.Field("speedShown", shownSpeed_);
}
