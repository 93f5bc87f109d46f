#include "content/level1/StreetFurniture.h"

#include <cmath>
#include <string>

#include "adversaries/EnemyHealthBar.h"
#include "content/level1/CityDistrict.h"
#include "content/level1/CityLayout.h"
#include "content/level1/ShapePart.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/Breakaway.h"

namespace {
using Kind = StreetFurniture::Kind;

// How far from the kerb each kind stands, on a pavement
// CityDistrict::kSidewalkWidth wide.
float KerbOffset(Kind kind) {
    switch (kind) {
    case Kind::Lamp:
    case Kind::Hydrant:
        return 0.45f;
    case Kind::Tree:
        return 1.1f;
    case Kind::Bench:
        return 2.3f;
    case Kind::Bin:
        return 2.4f;
    }
    return 1;
}

// The kinds along a street, repeating: a lamp, a tree, a bench, a tree.
constexpr Kind kRhythm[4] = {Kind::Lamp, Kind::Tree, Kind::Bench, Kind::Tree};

const Color kPoleGrey{0.22f, 0.23f, 0.25f, 1};
const Color kLampGlow{1.0f, 0.93f, 0.70f, 1};
const Color kBark{0.36f, 0.25f, 0.16f, 1};
const Color kLeaves{0.22f, 0.48f, 0.20f, 1};
const Color kWood{0.55f, 0.36f, 0.20f, 1};
const Color kBinGreen{0.14f, 0.30f, 0.20f, 1};
const Color kHydrantRed{0.75f, 0.12f, 0.10f, 1};

// The item's solid box in its frame: the hero bumps into it and can stand on it
// and the navigation mesh leaves it out. Cars' bodies pass it by; the same box
// as a trigger feels them and knocks the item over.
void Solid(GameObject* item, const Vector3& center, const Vector3& size, float mass) {
    auto* box = item->AddComponent<BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    GameObject* zone = GameObject::Create("BreakZone", item);
    zone->layer = LayerMask::IgnoreRaycast;
    auto* feel = zone->AddComponent<BoxCollider>();
    feel->SetCenter(center);
    feel->SetSize(size);
    feel->SetIsTrigger(true);
    auto* breakaway = zone->AddComponent<Breakaway>();
    breakaway->piece = item;
    breakaway->mass = mass;
}

// A tree's crown is not solid (the hero swings through it) but it hides what is
// behind it: a trigger on the hit-volume layer, which sight checks look for by
// its tag.
void Canopy(GameObject* tree, const Vector3& center, float radius) {
    GameObject* g = GameObject::Create("Canopy", tree);
    g->tag = EnemyHealthBar::kSightBlockerTag;
    g->layer = LayerMask::IgnoreRaycast;
    g->transform()->SetLocalPosition(center);
    auto* sphere = g->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(true);
}
} // namespace

std::vector<StreetFurniture::Item> StreetFurniture::Layout(const CityLayout& city) {
    std::vector<Item> out;
    const float pavement = CityDistrict::kSidewalkHeight;
    for (const CityLayout::Road& road : city.roads) {
        if (road.bridge) continue;
        const Vector3 along = road.end - road.start;
        const float length = along.magnitude();
        if (length < 2 * kClearAtEnds) continue;
        const Vector3 d = along / length;
        // To the right of the direction of travel; the other side mirrors it.
        const Vector3 right(d.z, 0, -d.x);
        const float heading = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
        for (int side : {1, -1}) {
            int slot = side > 0 ? 0 : 2;
            for (float t = kClearAtEnds; t <= length - kClearAtEnds; t += kSpacing, ++slot) {
                const Kind kind = kRhythm[slot % 4];
                const Vector3 kerb =
                    road.start + d * t + right * (static_cast<float>(side) * road.width * 0.5f);
                const Vector3 outward = right * static_cast<float>(side);
                // Items face the street: their +z points back across the kerb.
                const float yaw = heading + (side > 0 ? -90.0f : 90.0f);
                auto place = [&](Kind k, float shift) {
                    Vector3 p = kerb + outward * KerbOffset(k) + d * shift;
                    p.y = pavement;
                    out.push_back({k, p, yaw});
                };
                place(kind, 0);
                if (kind == Kind::Bench) place(Kind::Bin, 1.6f);
                if (kind == Kind::Lamp && slot % 12 == 4) place(Kind::Hydrant, 2.5f);
            }
        }
    }
    return out;
}

GameObject* StreetFurniture::Build(const std::vector<Item>& items) {
    GameObject* root = GameObject::Create("StreetFurniture");
    // Cars' bodies pass standing and fallen pieces by: caught on lamps and
    // benches, they stalled whole streets.
    Physics::IgnoreLayerCollision(LayerMask::Cars, LayerMask::Furniture);
    Physics::IgnoreLayerCollision(LayerMask::Cars, LayerMask::Debris);
    Physics::IgnoreLayerCollision(LayerMask::Pedestrians, LayerMask::Debris);
    for (const Item& item : items)
        BuildItem(item, root);
    return root;
}

void StreetFurniture::BuildItem(const Item& item, GameObject* parent) {
    static const char* const names[] = {"Lamp", "Tree", "Bench", "Bin", "Hydrant"};
    GameObject* g = GameObject::Create(names[static_cast<int>(item.kind)], parent);
    g->transform()->SetPositionAndRotation(item.position, Quaternion::Euler(0, item.yaw, 0));
    g->layer = LayerMask::Furniture;
    // Shapes in the item's frame: x along the street, z toward it.
    switch (item.kind) {
    case Kind::Lamp:
        ShapePart::Add("Pole", g, Mesh::Cylinder(), kPoleGrey, {0, 2.6f, 0}, {0.14f, 2.6f, 0.14f});
        ShapePart::Add("Arm", g, Mesh::Box(), kPoleGrey, {0, 5.1f, 0.55f}, {0.08f, 0.08f, 1.1f});
        ShapePart::Add("Light", g, Mesh::Box(), kLampGlow, {0, 5.0f, 1.05f}, {0.3f, 0.12f, 0.45f})
            ->GetComponent<MeshRenderer>()
            ->castShadows = false;
        Solid(g, {0, 2.6f, 0}, {0.2f, 5.2f, 0.2f}, 120);
        break;
    case Kind::Tree:
        ShapePart::Add("Trunk", g, Mesh::Cylinder(), kBark, {0, 1.4f, 0}, {0.22f, 1.4f, 0.22f});
        ShapePart::Add("Crown", g, Mesh::Sphere(), kLeaves, {0, 3.6f, 0}, {2.4f, 2.2f, 2.4f});
        Solid(g, {0, 1.4f, 0}, {0.25f, 2.8f, 0.25f}, 150);
        Canopy(g, {0, 3.6f, 0}, 1.1f);
        break;
    case Kind::Bench:
        ShapePart::Add("Seat", g, Mesh::Box(), kWood, {0, 0.45f, 0}, {1.8f, 0.07f, 0.45f});
        ShapePart::Add("Back", g, Mesh::Box(), kWood, {0, 0.75f, -0.22f}, {1.8f, 0.4f, 0.06f});
        for (float x : {-0.8f, 0.8f})
            ShapePart::Add("Leg", g, Mesh::Box(), kPoleGrey, {x, 0.22f, 0}, {0.06f, 0.44f, 0.4f});
        Solid(g, {0, 0.48f, -0.03f}, {1.8f, 0.96f, 0.5f}, 50);
        break;
    case Kind::Bin:
        ShapePart::Add("Bin", g, Mesh::Cylinder(), kBinGreen, {0, 0.45f, 0}, {0.45f, 0.45f, 0.45f});
        Solid(g, {0, 0.45f, 0}, {0.45f, 0.9f, 0.45f}, 15);
        break;
    case Kind::Hydrant:
        ShapePart::Add("Hydrant", g, Mesh::Cylinder(), kHydrantRed, {0, 0.35f, 0}, {0.24f, 0.35f, 0.24f});
        ShapePart::Add("Cap", g, Mesh::Sphere(), kHydrantRed, {0, 0.72f, 0}, {0.22f, 0.16f, 0.22f});
        Solid(g, {0, 0.4f, 0}, {0.3f, 0.8f, 0.3f}, 80);
        break;
    }
}
