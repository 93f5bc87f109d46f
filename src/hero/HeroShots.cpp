#include "adversaries/AICharacterControl.h"
#include "adversaries/EnemyScript.h"
#include "adversaries/EnemyScript1.h"
#include "adversaries/EnemyScript2.h"
#include "adversaries/EnemyScript3.h"
#include "adversaries/EnemyScript4.h"
#include "adversaries/TVS.h"
#include "hero/HeroCtrl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/AIVehicle.h"

namespace {
constexpr float kShotRange = 2000;
constexpr float kTracerSec = 0.06f;
constexpr float kImpactSec = 0.25f;

// A pedestrian dies to one shot.
void KillPedestrian(GameObject& hit, const RaycastHit&) {
    if (auto* person = hit.GetComponentInParent<AICharacterControl>()) person->Death();
}

// What a shot does to the object it hits first, by that object's tag; every matching row runs. The
// rows of people play the hit sound before their call, the vehicle rows none.
struct ShotRow {
    const char* tag;
    bool hitSound;
    void (*apply)(GameObject& hit, const RaycastHit& record);
};

template <class Enemy> void Damage(GameObject& hit, int amount) {
    if (auto* enemy = hit.GetComponentInParent<Enemy>()) enemy->Health(amount);
}

// Every gunman class on the officer or above it takes its share.
void ShootPolice(GameObject& hit, const RaycastHit&) {
    Damage<EnemyScript>(hit, 50);
    Damage<EnemyScript1>(hit, 30);
    Damage<EnemyScript2>(hit, 30);
    Damage<TVS>(hit, 30);
    Damage<EnemyScript3>(hit, 30);
    Damage<EnemyScript4>(hit, 30);
}

void ShootLizard(GameObject& hit, const RaycastHit&) {
    Damage<EnemyScript1>(hit, 30);
}

void ShootPolice1(GameObject& hit, const RaycastHit&) {
    Damage<EnemyScript>(hit, 50);
}

// Cars count the hits themselves and take the whole hit record: where to start the fire.
void ShootPoliceCar(GameObject& hit, const RaycastHit& record) {
    if (auto* car = hit.GetComponent<AIVehicle>()) car->PoliceVehicleDestroy(record);
}

void ShootCar(GameObject& hit, const RaycastHit& record) {
    if (auto* car = hit.GetComponent<AIVehicle>()) car->VehicleDestroy1(record);
}

constexpr ShotRow kShotRows[] = {
    {"Human", true, KillPedestrian}, {"Police", true, ShootPolice},        {"Police1", true, ShootPolice1},
    {"Lizard", true, ShootLizard},   {"PoliceCar", false, ShootPoliceCar}, {"Vehicle", false, ShootCar},
};

void Play(Ref<AudioSource>& cached, const char* objectName) {
    if (!cached)
        if (GameObject* g = GameObject::Find(objectName)) cached = g->GetComponent<AudioSource>();
    if (cached) cached->Play();
}

void ShowRenderer(const Ref<GameObject>& obj, bool shown) {
    if (!obj) return;
    if (auto* r = obj->GetComponent<MeshRenderer>()) r->SetEnabled(shown);
}

GameObject* Marker(const char* name, std::shared_ptr<const Mesh> mesh, const Color& color) {
    GameObject* g = GameObject::Create(name);
    auto* r = g->AddComponent<MeshRenderer>(std::move(mesh), Material(color));
    r->castShadows = false;
    r->SetEnabled(false);
    return g;
}
} // namespace

void HeroCtrl::Shooting() {
    Shoot(muzzleflash);
}

void HeroCtrl::GunShooting() {
    Shoot(muzzleflash1);
}

void HeroCtrl::Muzzleof() {
    ShowRenderer(muzzleflash, false);
}

void HeroCtrl::Muzzleof1() {
    ShowRenderer(muzzleflash1, false);
}

// One shot: flash and sound, then a ray along the gameplay camera's view; the first solid thing it
// meets that is not the hero himself decides by its tag.
void HeroCtrl::Shoot(const Ref<GameObject>& flash) {
    ShowRenderer(flash, true);
    Play(gunShootSound, "GunShoot");
    if (!thirdpersonCamera) return;
    const Transform* view = thirdpersonCamera->transform();
    const Vector3 origin = view->position();
    const Vector3 direction = view->forward();
    RaycastHit hit;
    const bool struck = RaycastPastSelf(origin, direction, hit, kShotRange, Physics::DefaultRaycastLayers);
    const Vector3 from = flash ? flash->transform()->position() : origin;
    ShowShotPath(from, struck ? hit.point : origin + direction * kShotRange, struck);
    if (!struck) return;
    GameObject& target = *hit.collider->gameObject();
    Debug::Log(target.name);
    ApplyShot(target, hit);
}

void HeroCtrl::ApplyShot(GameObject& target, const RaycastHit& hit) {
    for (const ShotRow& row : kShotRows) {
        if (target.tag != row.tag) continue;
        if (row.hitSound) Play(bulletHitSound, "Bullethitsound");
        if (row.apply) row.apply(target, hit);
    }
}

// The nearest hit that is neither a trigger nor part of the hero (his capsule, his ragdoll bones and
// whatever he carries); a cast resumes just past each of his own colliders it meets.
bool HeroCtrl::RaycastPastSelf(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float length,
                               int mask) const {
    constexpr float kPast = 0.01f;
    Vector3 from = origin;
    float left = length;
    float travelled = 0;
    while (Physics::Raycast(from, direction, hit, left, mask, QueryTriggerInteraction::Ignore)) {
        if (!hit.collider->transform()->IsChildOf(hero)) {
            hit.distance += travelled;
            return true;
        }
        const float step = hit.distance + kPast;
        from = hit.point + direction * kPast;
        left -= step;
        travelled += step;
        if (left <= 0) break;
    }
    return false;
}

// A short streak from the muzzle to where the shot went and a spark where it struck, so a player
// sees what he hit. Two objects made at the first shot serve every later one.
void HeroCtrl::ShowShotPath(const Vector3& from, const Vector3& to, bool struck) {
    if (!shotTracer) shotTracer = Marker("ShotTracer", Mesh::Box(), Color{1.0f, 0.85f, 0.35f, 1});
    if (!shotImpact) shotImpact = Marker("ShotImpact", Mesh::Sphere(), Color{1.0f, 0.55f, 0.15f, 1});
    const Vector3 path = to - from;
    const float length = path.magnitude();
    if (length > 1e-3f) {
        Transform* t = shotTracer->transform();
        t->SetPositionAndRotation(from + path * 0.5f, Quaternion::LookRotation(path / length));
        t->SetLocalScale(Vector3(0.025f, 0.025f, length));
        ShowRenderer(shotTracer, true);
    }
    if (struck) {
        shotImpact->transform()->SetPosition(to);
        shotImpact->transform()->SetLocalScale(Vector3::one() * 0.18f);
        ShowRenderer(shotImpact, true);
    }
    ++shotSerial;
    StartCoroutine(HideShotPath(shotSerial));
}

Coroutine HeroCtrl::HideShotPath(int serial) {
    co_await WaitForSeconds(kTracerSec);
    if (serial != shotSerial) co_return;
    ShowRenderer(shotTracer, false);
    co_await WaitForSeconds(kImpactSec - kTracerSec);
    if (serial == shotSerial) ShowRenderer(shotImpact, false);
}

void HeroCtrl::RegisterShots() {
    RegisterHandler("Shooting", [this] { Shooting(); });
    RegisterHandler("GunShooting", [this] { GunShooting(); });
    RegisterHandler("Muzzleof", [this] { Muzzleof(); });
    RegisterHandler("Muzzleof1", [this] { Muzzleof1(); });
}
