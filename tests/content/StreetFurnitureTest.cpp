#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "EngineFixture.h"
#include "content/level1/CityLayout.h"
#include "content/level1/StreetFurniture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace {
using Kind = StreetFurniture::Kind;

// Distance of a point from a road's centre line, across the road (infinite beyond its ends).
float AcrossRoad(const CityLayout::Road& road, const Vector3& p) {
    const Vector3 d = Vector3::Normalize(road.end - road.start);
    const Vector3 off = p - road.start;
    const float along = Vector3::Dot(off, d);
    if (along < 0 || along > (road.end - road.start).magnitude()) return INFINITY;
    const Vector3 across = off - d * along;
    return Vector3(across.x, 0, across.z).magnitude();
}

bool InsideFootprint(const CityLayout::Piece& piece, const Vector3& p) {
    return std::fabs(p.x - piece.center.x) < piece.size.x * 0.5f &&
           std::fabs(p.z - piece.center.z) < piece.size.z * 0.5f;
}
} // namespace

// Every piece stands on a pavement, clear of the carriageway, of buildings and of the water, and
// every street long enough has lamps on both sides.
TEST(StreetFurnitureTest, FurnitureStandsOnPavementsAlongEveryStreet) {
    const CityLayout& city = CityLayout::Get();
    const auto items = StreetFurniture::Layout(city);
    ASSERT_FALSE(items.empty());
    std::map<Kind, int> counts;
    for (const auto& item : items) {
        ++counts[item.kind];
        ASSERT_NEAR(item.position.y, CityDistrict::kSidewalkHeight, 1e-4f);
        for (const auto& road : city.roads) {
            ASSERT_GT(AcrossRoad(road, item.position), road.width * 0.5f + 0.3f)
                << "on the carriageway of " << road.name;
        }
        for (const auto& piece : city.pieces) {
            const bool inTheWay =
                piece.kind == CityLayout::Kind::Building || piece.kind == CityLayout::Kind::Water;
            ASSERT_FALSE(inTheWay && InsideFootprint(piece, item.position)) << "inside " << piece.name;
        }
    }
    for (Kind kind : {Kind::Lamp, Kind::Tree, Kind::Bench, Kind::Bin, Kind::Hydrant})
        EXPECT_GT(counts[kind], 10) << static_cast<int>(kind);

    for (const auto& road : city.roads) {
        if (road.bridge || (road.end - road.start).magnitude() < 2 * StreetFurniture::kClearAtEnds + 8)
            continue;
        int sides[2] = {0, 0};
        const Vector3 d = Vector3::Normalize(road.end - road.start);
        for (const auto& item : items) {
            if (item.kind != Kind::Lamp || AcrossRoad(road, item.position) > road.width * 0.5f + 1) continue;
            const Vector3 off = item.position - road.start;
            ++sides[(d.z * off.x - d.x * off.z) > 0 ? 0 : 1];
        }
        EXPECT_GT(sides[0], 0) << road.name;
        EXPECT_GT(sides[1], 0) << road.name;
    }
}

namespace {
// Each kind's solid footprint, across and along the street, and a height a walker meets it at.
struct SolidCase {
    Kind kind;
    Vector3 footprint;
    float meetAt;
};
const SolidCase kSolids[] = {
    {Kind::Lamp, {0.2f, 0, 0.2f}, 1.2f},    {Kind::Tree, {0.25f, 0, 0.25f}, 1.2f},
    {Kind::Bench, {1.8f, 0, 0.5f}, 0.6f},   {Kind::Bin, {0.45f, 0, 0.45f}, 0.5f},
    {Kind::Hydrant, {0.3f, 0, 0.3f}, 0.4f},
};

class StreetFurnitureSolids : public EngineFixture, public ::testing::WithParamInterface<SolidCase> {
protected:
    // A floor with its top at 0 and pieces of the case's kind on it, turned by each of `yaws`, 6 m
    // apart: even ones centred on a corner of the navigation grid's cells (a thin piece there misses
    // every cell's centre), odd ones off the cell lines.
    void PiecesOnFloor(const std::vector<float>& yaws) {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({30, 1, 20});
        std::vector<StreetFurniture::Item> items;
        for (size_t i = 0; i < yaws.size(); ++i)
            items.push_back({GetParam().kind, Spot(i), yaws[i]});
        StreetFurniture::Build(items);
        RunFrames(1);
    }
    // The floor's corner and the build's border put cell lines at x = 0 and z = -0.1, every 0.3 m.
    static Vector3 Spot(size_t i) {
        return i % 2 == 0 ? Vector3(6.0f * static_cast<float>(i) - 12, 0, -0.1f)
                          : Vector3(6.0f * static_cast<float>(i) - 12 + 0.13f, 0, 0.07f);
    }
};
} // namespace

// A walker's cast stops at the piece; the cars' sensors and wheels, which leave furniture out, pass
// it by.
TEST_P(StreetFurnitureSolids, StopsWalkersNotTheCarsSensors) {
    PiecesOnFloor({0, 0});
    const Vector3 from = Spot(1) + Vector3(0, GetParam().meetAt, -3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, Vector3::forward(), hit, 6, LayerMask::Ground,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->layer, LayerMask::Furniture);
    EXPECT_NEAR(hit.distance, 3 - GetParam().footprint.z * 0.5f, 0.05f);
    const int carSensors =
        ~LayerMask::Of({LayerMask::Furniture, LayerMask::Debris, LayerMask::IgnoreRaycast});
    EXPECT_FALSE(
        Physics::Raycast(from, Vector3::forward(), hit, 6, carSensors, QueryTriggerInteraction::Ignore));
}

// The navigation mesh leaves each piece out, however it is turned and however thin, so people walk
// round it: the middle of its footprint has no walkable mesh under it. (The mesh's simplified edge
// may cut across a footprint's corners.)
TEST_P(StreetFurnitureSolids, NavigationMeshWalksRoundIt) {
    const std::vector<float> yaws = {0, 0, 30, 30, 90};
    PiecesOnFloor(yaws);
    ASSERT_GT(NavMesh::Bake().polygons, 0);
    const Vector3 half = GetParam().footprint * 0.5f;
    for (size_t i = 0; i < yaws.size(); ++i) {
        const Quaternion turn = Quaternion::Euler(0, yaws[i], 0);
        for (const Vector2 uv :
             {Vector2(0, 0), Vector2(-0.5f, 0), Vector2(0.5f, 0), Vector2(0, -0.5f), Vector2(0, 0.5f)}) {
            const Vector3 p = Spot(i) + turn * Vector3(half.x * uv.x, 0, half.z * uv.y);
            NavMeshHit onMesh;
            ASSERT_TRUE(NavMesh::SamplePosition(p, onMesh, 2));
            EXPECT_GT(Vector3(onMesh.position.x - p.x, 0, onMesh.position.z - p.z).magnitude(), 0.05f)
                << "walkable at " << p.x << ", " << p.z << " turned " << yaws[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreetFurnitureSolids, ::testing::ValuesIn(kSolids));

// A car that strays onto the pavement goes through a piece and knocks it over the way it was going;
// it is neither stopped nor turned aside, and the fallen piece no longer stops walkers' casts at its
// stand.
TEST_P(StreetFurnitureSolids, CarKnocksItOverAndDrivesOn) {
    PiecesOnFloor({0, 0});
    GameObject* car = GameObject::Create("Car");
    car->layer = LayerMask::Cars;
    car->transform()->SetPosition(Spot(1) + Vector3(0, 0.8f, -6));
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(1200);
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 8});
    RunFrames(75);
    EXPECT_GT(car->transform()->position().z, Spot(1).z + 3) << "the car drives on through";
    EXPECT_NEAR(body->velocity().z, 8, 0.1f);
    EXPECT_NEAR(car->transform()->position().x, Spot(1).x, 0.05f);

    const auto& items = GameObject::Find("StreetFurniture")->transform()->children();
    ASSERT_EQ(items.size(), 2u);
    Transform* struck = items[1];
    EXPECT_EQ(struck->gameObject()->layer, LayerMask::Debris);
    ASSERT_NE(struck->GetComponent<Rigidbody>(), nullptr);
    EXPECT_GT(struck->position().z, Spot(1).z) << "thrown the way the car went";
    EXPECT_LT(Vector3::Dot(struck->up(), Vector3::up()), 0.9f) << "tipped over";
    EXPECT_EQ(items[0]->gameObject()->layer, LayerMask::Furniture) << "the piece out of the car's way stands";
    EXPECT_EQ(items[0]->GetComponent<Rigidbody>(), nullptr);
}
