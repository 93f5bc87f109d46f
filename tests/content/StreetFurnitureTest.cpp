#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "content/level1/CityLayout.h"
#include "content/level1/StreetFurniture.h"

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
