/*
 * Trigger contacts from the hero's limbs or blade and ray hits passed in by a caller are counted
 * here until the car is wrecked. Both routes end in the same shared step, which marks the car as a
 * wreck, closes its door and freezes its body. After that each route adds its own fire, blackening
 * and timed removal. The wreck flag is tested before a blow or shot is counted, so a car is
 * wrecked, scored for it and scheduled for removal only once.
 */
#include "traffic/AIVehicle.h"

#include <string>

#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

// How a traffic car takes blows and shots and burns out: the driver's damage, score and police steps.

namespace {
constexpr float kKickPush = 45000000;
constexpr float kPunchPush = 55000000;

// Looks at direct children only and returns the first match; a null parent gives null, so lookups
// can be chained without a check between them.
Transform* FindChild(Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (Transform* child : parent->children())
        if (child->gameObject()->name == name) return child;
    return nullptr;
}
} // namespace

// Kicks have their own counter, while punches and sword cuts share the other: three kicks plus
// three punches leave the car running.
void AIVehicle::OnTriggerEnter(Collider& other) {
    const GameObject* hitter = other.gameObject();
    if (hitter->CompareTag("Foot"))
        MeleeHit(vehicleHealth, kKickPush);
    else if (hitter->CompareTag("Punch") || hitter->CompareTag("Sword"))
        MeleeHit(vehicleHealth1, kPunchPush);
}

void AIVehicle::MeleeHit(int& counter, float pushFactor) {
    // A wreck is done with: later blows before it is removed change nothing.
    if (wrecked_) return;
    // A car standing held in the traffic takes the push.
    if (auto* car = GetComponent<VehicleController>()) car->LetGo(1);
    counter += 1;
    // The counter already includes this blow, so the fourth of one kind wrecks the car.
    if (counter > 3) MeleeWreck();
    if (GameObject* hero = GameObject::FindWithTag("Player"))
        if (auto* body = GetComponent<Rigidbody>())
            body->AddForce(hero->transform()->forward() * Time::deltaTime() * pushFactor);
    // The wrecking blow scores here as well as in WreckParts: 20 points for an ordinary car, 30
    // for a police car.
    AddScore(10);
    if (CompareTag("PoliceCar")) {
        AddScore(10);
        RaiseWanted();
    }
}

void AIVehicle::WreckParts() {
    wrecked_ = true;
    // A burning wreck is no car to get into.
    if (auto* car = GetComponent<VehicleController>()) car->canEnter = false;
    Transform* model = FindChild(transform(), modelName);
    for (const std::string& part : wreckedParts)
        if (Transform* t = FindChild(model, part)) t->gameObject()->SetActive(false);
    AddScore(10);
    if (auto* body = GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::FreezeAll);
}

void AIVehicle::MeleeWreck() {
    WreckParts();
    // The coroutine can start before the fire exists because it waits before it reads `fire`,
    // which is set below.
    StartCoroutine(blackmaterila());
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (Firpart) {
        GameObject* flames =
            Instantiate(Firpart, transform()->position(), transform()->rotation(), transform());
        fire = flames;
        Object::Destroy(flames, fireTime);
    }
    Object::Destroy(gameObject(), removeTime);
}

void AIVehicle::ShotWreck(const RaycastHit& hit, int& counter, bool police) {
    if (wrecked_) return;
    counter += 1;
    // Six shots only count; the seventh wrecks the car.
    if (counter <= 6) return;
    WreckParts();
    if (police) {
        if (Transform* body = FindChild(transform(), bodyName))
            if (auto* r = body->gameObject()->GetComponent<MeshRenderer>())
                r->material().color = Color::black();
    } else {
        StartCoroutine(blackmaterila());
    }
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (police) RaiseWanted();
    // These flames are not parented to the car and `fire` is not set, so they need their own timed
    // removal.
    if (firepart) {
        GameObject* flames =
            Instantiate(firepart, hit.point, Quaternion::Euler(hit.normal.x, hit.normal.y, hit.normal.z));
        Object::Destroy(flames, fireTime);
    }
    Object::Destroy(gameObject(), removeTime);
}

void AIVehicle::PoliceVehicleDestroy(const RaycastHit& hit) {
    ShotWreck(hit, count, true);
}

void AIVehicle::VehicleDestroy1(const RaycastHit& hit) {
    ShotWreck(hit, count1, false);
}

// Must finish its wait before `removeTime` runs out, or the car is gone before it turns black.
Coroutine AIVehicle::blackmaterila() {
    co_await WaitForSeconds(0.8f);
    // The car burns black; its fire, riding on it, stays fire-coloured.
    const Transform* flames = fire ? fire->transform() : nullptr;
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        if (!flames || !r->transform()->IsChildOf(flames)) r->material().color = Color::black();
}

void AIVehicle::AddScore(int points) const {
    // Without a score manager the points are dropped.
    if (ScoreManager* score = ScoreManager::_instance.get()) score->ScorAddUpdate(points);
}

void AIVehicle::RaiseWanted() const {
    if (UIManager* director = UIManager::_instance.get()) director->LevelUpdate();
}
