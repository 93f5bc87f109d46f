/*
 * Builds the traffic's cars and a fire out of simple shapes and offers them as shared prefabs.
 * BuildCar makes the body, the wheels, the sensor point and the sounds, then hands them to the
 * vehicle controller and the AI driver on the same root. The police car takes the same path with
 * its own paint, higher speeds, a siren and a stripe. Paint finds parts by the names BuildCar
 * gives them, so those names must change in both places.
 */
#include "content/level1/CarPrefabs.h"

#include <memory>
#include <string>

#include "content/level1/FireFlicker.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/AIVehicle.h"

namespace {
// The first colour is also the saloon's paint until Paint replaces it. TrafficColour takes its
// count from the array, so colours can be added freely.
constexpr Color kPalette[] = {
    {0.80f, 0.12f, 0.10f}, {0.10f, 0.30f, 0.75f}, {0.92f, 0.92f, 0.90f}, {0.12f, 0.12f, 0.13f},
    {0.95f, 0.75f, 0.10f}, {0.20f, 0.55f, 0.30f}, {0.55f, 0.56f, 0.60f}, {0.45f, 0.18f, 0.45f},
};
constexpr Color kPoliceBlue{0.08f, 0.12f, 0.35f};
constexpr Color kGlass{0.20f, 0.28f, 0.36f, 1};
constexpr Color kTyre{0.06f, 0.06f, 0.06f};

Color Shade(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Returns the object so that callers can go on to turn it, switch off its shadow or keep its
// transform.
GameObject* Part(const std::string& name, GameObject* parent, const Vector3& at, const Vector3& size,
                 const Color& colour, const std::shared_ptr<const Mesh>& mesh = Mesh::Box()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshRenderer>(mesh, Material(colour));
    return go;
}

// A wheel: an empty the controller places, with the tyre turned onto its axle inside.
Ref<Transform> Wheel(const std::string& name, GameObject* car, const Vector3& at) {
    GameObject* wheel = GameObject::Create(name, car);
    wheel->transform()->SetLocalPosition(at);
    GameObject* tyre = Part("Tyre", wheel, Vector3::zero(), {0.72f, 0.12f, 0.72f}, kTyre, Mesh::Cylinder());
    // The cylinder's axis is its local y, so a quarter turn about z lays it along the car's x
    // axis. The turn is on the child, so it survives when the controller sets the wheel's own
    // rotation.
    tyre->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    return wheel->transform();
}

GameObject* BuildCar(const char* name, const char* tag, const Color& paint, bool police) {
    GameObject* car = GameObject::Create(name);
    car->tag = tag;
    car->layer = LayerMask::Cars;
    auto* box = car->AddComponent<BoxCollider>();
    // The box spans -0.2 to 0.8 in height, which keeps it above the wheel centres at -0.4 and
    // leaves the upper cabin, up to 1.125, outside it.
    box->SetSize({CarPrefabs::kWidth, 1.0f, CarPrefabs::kLength});
    box->SetCenter({0, 0.3f, 0});
    car->AddComponent<Rigidbody>()->SetMass(1200);

    Part("Body", car, {0, 0.25f, 0}, {CarPrefabs::kWidth, 0.7f, CarPrefabs::kLength}, paint);
    GameObject* model = GameObject::Create("Model", car);
    Part("Cabin", model, {0, 0.85f, -0.25f}, {1.6f, 0.55f, 2.2f}, Shade(paint, 0.85f));
    // Slightly wider than the cabin but shorter and lower, so the glass stands out 0.02 on each
    // side and stays buried at the front and back.
    Part("Glass", model, {0, 0.86f, -0.25f}, {1.64f, 0.42f, 2.0f}, kGlass);
    GameObject* lights = GameObject::Create("Lights", model);
    for (const float x : {-0.6f, 0.6f}) {
        Part("Headlight", lights, {x, 0.35f, CarPrefabs::kLength / 2}, {0.35f, 0.15f, 0.05f},
             {1, 0.97f, 0.8f});
        Part("Taillight", lights, {x, 0.35f, -CarPrefabs::kLength / 2}, {0.35f, 0.15f, 0.05f},
             {0.8f, 0.05f, 0.05f});
    }
    if (police) {
        GameObject* siren = GameObject::Create("Siren", model);
        Part("SirenRed", siren, {-0.3f, 1.18f, -0.2f}, {0.5f, 0.14f, 0.25f}, {0.95f, 0.1f, 0.1f});
        Part("SirenBlue", siren, {0.3f, 1.18f, -0.2f}, {0.5f, 0.14f, 0.25f}, {0.1f, 0.3f, 1.0f});
        // The extra 0.02 of width lifts the stripe 0.01 clear of each side of the body; at the
        // same width the two surfaces would flicker through each other.
        Part("Stripe", model, {0, 0.3f, 0}, {CarPrefabs::kWidth + 0.02f, 0.18f, CarPrefabs::kLength - 0.4f},
             Color::white());
    }

    auto* controller = car->AddComponent<VehicleController>();
    controller->vehicleStatus = VehicleStatus::AI;
    controller->maxSpeed = police ? 40 : 35;
    // The wheels roll on the ground, not up benches and lamp bases.
    controller->groundMask &= ~LayerMask::Of({LayerMask::Furniture, LayerMask::Debris});
    // The wheel positions come from the controller's own wheel base and track, so the visible
    // wheels follow if those change. The order is front left, front right, rear left, rear right,
    // with left at negative x and front at positive z.
    const float halfBase = controller->wheelBase / 2, halfTrack = controller->track / 2;
    controller->wheelVisuals = {Wheel("WheelFL", car, {-halfTrack, -0.4f, halfBase}),
                                Wheel("WheelFR", car, {halfTrack, -0.4f, halfBase}),
                                Wheel("WheelRL", car, {-halfTrack, -0.4f, -halfBase}),
                                Wheel("WheelRR", car, {halfTrack, -0.4f, -halfBase})};

    GameObject* sensor = GameObject::Create("SensorPoint", car);
    // At 2.15 + 0.15 = 2.30 the point lies just ahead of the collider's front face at 2.15, so
    // rays cast forward from it start outside the car's own box.
    sensor->transform()->SetLocalPosition({0, 0.45f, CarPrefabs::kLength / 2 + 0.15f});

    // The car carries two audio sources, so a lookup by type would be ambiguous; the pointers are
    // handed over directly. Neither source plays on awake.
    auto* horn = car->AddComponent<AudioSource>();
    horn->clip = AudioClips::Synth("horn");
    horn->playOnAwake = false;
    horn->SetVolume(0.6f);
    controller->hornSound = horn;
    auto* engine = car->AddComponent<AudioSource>();
    engine->clip = AudioClips::Synth("engine");
    engine->loop = true;
    engine->playOnAwake = false;
    controller->engineSound = engine;

    auto* driver = car->AddComponent<AIVehicle>();
    driver->vehicleStatus = VehicleStatus::AI;
    driver->raycastPoint = sensor->transform();
    // The sensors see what a driver would stop for, not water, hit volumes, ragdoll bones, climbing
    // helpers or the furniture along the kerb, which the side rays would take for cars alongside
    // (a car that strays onto the pavement knocks the furniture over).
    driver->layerMask = ~LayerMask::Of({LayerMask::IgnoreRaycast, LayerMask::Ragdoll, LayerMask::Water,
                                        LayerMask::Climb, LayerMask::Furniture, LayerMask::Debris});
    // The police car is the faster one here as well as in the controller's maxSpeed, so adjust the
    // two settings with each other in mind.
    driver->forwardSpeed = police ? 45 : 40;
    // Narrow, short sensors and unhurried steering: the sensors' corrections are strong, and
    // with the full spread a car swerves at every car it follows.
    driver->rayCastAngle = 0.4f;
    driver->rayCastLentgh = 0.6f;
    driver->steerSpeed = 0.5f;
    driver->sensorSteerLimit = 12;
    driver->crossingSpeed = 20;
    // Through a turn the car steers for the street it turns into until it is nearly there.
    driver->wayNodeDistance = 4.5f;
    // A layer is a number and a mask is a set of bits, so the layer goes through Bit here, while
    // car->layer above takes the number itself.
    driver->peopleMask = LayerMask::Bit(LayerMask::Pedestrians);
    // These switches do not depend on the police flag, so both kinds of car drive by the same
    // rules.
    driver->keepLaneBehindCars = true;
    driver->followCrossingPaths = true;
    driver->giveWayOnTurns = true;
    driver->keepCrossingsClear = true;
    driver->yieldToPassingCars = true;
    driver->levelSensors = true;
    driver->slowForPeopleAhead = true;
    driver->horn = horn;
    // Both fields receive the same shared prefab. Only the reference is stored here; this code
    // does not build any flames for the car.
    driver->Firpart = CarPrefabs::Fire();
    driver->firepart = CarPrefabs::Fire();
    return car;
}

// Flames: bright, overlapping blobs licking up and down, and puffs of smoke rising from them.
GameObject* BuildFire() {
    GameObject* fire = GameObject::Create("Fire");
    auto* flicker = fire->AddComponent<FireFlicker>();
    const Color flames[] = {{1, 0.45f, 0.05f}, {1, 0.75f, 0.1f}, {0.9f, 0.2f, 0.02f}};
    // Six flames in two rows of three: i % 3 picks the column, the height and the colour, and i /
    // 3 the row. For i = 4 that gives x = 0, z = 0.45 and a height of 1.2. Columns are 0.45 apart
    // and blobs 0.5 wide, so neighbours in a row overlap.
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(i % 3 - 1) * 0.45f, z = static_cast<float>(i / 3) * 0.9f - 0.45f;
        GameObject* flame =
            Part("Flame", fire, {x, 1.1f + 0.2f * static_cast<float>(i % 2), z},
                 {0.5f, 0.9f + 0.3f * static_cast<float>(i % 3), 0.5f}, flames[i % 3], Mesh::Sphere());
        // A flame gives off light, so a shadow cast by its blob would look wrong.
        flame->GetComponent<MeshRenderer>()->castShadows = false;
        // The flicker is given the transforms here, so a blob added to the fire has to be entered
        // in its list as well.
        flicker->flames.emplace_back(flame->transform());
    }
    // Three half-transparent puffs start at x = -0.2, 0 and 0.2, with the middle one set back by
    // 0.15 so they do not line up.
    for (int i = 0; i < 3; ++i) {
        GameObject* puff =
            Part("Smoke", fire, {0.2f * static_cast<float>(i - 1), 1.9f, 0.15f * static_cast<float>(i % 2)},
                 {0.9f, 0.8f, 0.9f}, {0.12f, 0.12f, 0.12f, 0.55f}, Mesh::Sphere());
        puff->GetComponent<MeshRenderer>()->castShadows = false;
        flicker->puffs.emplace_back(puff->transform());
    }
    return fire;
}
} // namespace

PrefabRef CarPrefabs::Saloon() {
    // The static is made on the first call and later calls return the same prefab, so callers can
    // compare or keep the reference.
    static const PrefabRef prefab =
        std::make_shared<Prefab>("Car", [] { return BuildCar("Car", "Vehicle", kPalette[0], false); });
    return prefab;
}

PrefabRef CarPrefabs::Police() {
    // The tag differs from the saloon's "Vehicle", so code that looks for one tag does not find
    // the other kind of car.
    static const PrefabRef prefab = std::make_shared<Prefab>(
        "PoliceCar", [] { return BuildCar("PoliceCar", "PoliceCar", kPoliceBlue, true); });
    return prefab;
}

PrefabRef CarPrefabs::Fire() {
    static const PrefabRef prefab = std::make_shared<Prefab>("Fire", BuildFire);
    return prefab;
}

const Color& CarPrefabs::TrafficColour(int index) {
    constexpr int n = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));
    // The second modulo brings negative indexes into range, since % keeps the sign in C++: with 8
    // colours, -1 gives 7 and 10 gives 2. The result refers to the static table and stays valid.
    return kPalette[((index % n) + n) % n];
}

// Recolours the body and the cabin, leaving glass, lights, siren and stripe as they are. A part
// that is not found, or has no renderer, is skipped. The cabin's 0.85 must match the shade used in
// BuildCar, or repainted cars would differ from new ones.
void CarPrefabs::Paint(GameObject& car, const Color& colour) {
    if (Transform* body = car.transform()->Find("Body"))
        if (auto* r = body->gameObject()->GetComponent<MeshRenderer>()) r->material().color = colour;
    if (Transform* cabin = car.transform()->Find("Model/Cabin"))
        if (auto* r = cabin->gameObject()->GetComponent<MeshRenderer>())
            r->material().color = Shade(colour, 0.85f);
}
