// The city's tables: the district where it always was, streets that join up, holds in reach, water
// the hero can swim in and leave.
#include <algorithm>
#include <cmath>
#include <queue>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/level1/CityClimbables.h"
#include "content/level1/CityDistrict.h"
#include "content/level1/CityLayout.h"
#include "content/level1/Level1Missions.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/LayerMask.h"

namespace {
using Kind = CityDistrict::Kind;
using Piece = CityDistrict::Piece;

// The world-space box of a piece's collider, for pieces that are not turned.
struct Aabb {
    Vector3 min, max;
    bool Contains(const Vector3& p) const {
        return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y && p.z > min.z && p.z < max.z;
    }
};
Aabb BoxOf(const Piece& p) {
    const Vector3 half = Vector3::Scale(p.size, p.colliderSize) * 0.5f;
    const Vector3 c = p.center + Quaternion::Euler(0, p.yaw, 0) * Vector3::Scale(p.size, p.colliderCenter);
    const bool across = std::fmod(std::abs(p.yaw) + 45, 180) > 90;
    const Vector3 h = across ? Vector3(half.z, half.y, half.x) : half;
    return {c - h, c + h};
}

const CityLayout& City() {
    return CityLayout::Get();
}

bool IsClimbName(const std::string& n) {
    return n == "climbObject" || n == "climbObjectTop" || n == "climbObjectOh" || n == "climbObjectTopOh" ||
           n == "climbArea" || n == "climbWall";
}
} // namespace

TEST(CityLayout, TheDistrictKeepsEveryPieceWhereItWas) {
    const auto& pieces = City().pieces;
    for (const Piece& d : CityDistrict::Layout()) {
        const auto found = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) {
            return p.name == d.name && (p.center - d.center).magnitude() < 1e-4f &&
                   (p.size - d.size).magnitude() < 1e-4f;
        });
        EXPECT_NE(found, pieces.end()) << d.name;
    }
}

TEST(CityLayout, AtLeastSixBySixBlocksRoundTheDistrict) {
    int minI = 0, maxI = 0, minJ = 0, maxJ = 0;
    for (const auto& b : City().blocks) {
        minI = std::min(minI, b.i), maxI = std::max(maxI, b.i);
        minJ = std::min(minJ, b.j), maxJ = std::max(maxJ, b.j);
    }
    EXPECT_GE(maxI - minI + 1, 6);
    EXPECT_GE(maxJ - minJ + 1, 6);
    EXPECT_GE(City().blocks.size(), 36u);
}

// Mission markers, enemies and cut-scenes stand on these points: nothing solid may cover them.
TEST(CityLayout, MissionSitesStayOnOpenStreet) {
    for (int i = 0; i < 10; ++i) {
        const Vector3 site = Level1Missions::Site(i) + Vector3(0, 1, 0);
        for (const Piece& p : City().pieces)
            if (p.solid && !p.trigger && p.kind != Kind::Ground) {
                EXPECT_FALSE(BoxOf(p).Contains(site)) << "mission " << i << " inside " << p.name;
            }
        EXPECT_LT((City().NearestStreetPoint(site) - Vector3(site.x, 0, site.z)).magnitude(), 12.0f) << i;
    }
}

// Cars drive every road from one end to the other: no building may stand on a centre line, and
// every junction is reachable from every other (the river is crossed by its bridges).
TEST(CityLayout, RoadsAreClearAndJoinUp) {
    const auto& city = City();
    for (const auto& r : city.roads)
        for (float t : {0.25f, 0.5f, 0.75f}) {
            const Vector3 at = Vector3::Lerp(r.start, r.end, t) + Vector3(0, 1, 0);
            for (const Piece& p : city.pieces)
                if (p.solid && !p.trigger && (p.kind == Kind::Building || p.kind == Kind::Tree)) {
                    EXPECT_FALSE(BoxOf(p).Contains(at)) << r.name << " blocked by " << p.name;
                }
        }
    std::vector<bool> seen(city.junctions.size());
    std::queue<int> open;
    open.push(0);
    seen[0] = true;
    while (!open.empty()) {
        const int j = open.front();
        open.pop();
        for (int r : city.junctions[static_cast<size_t>(j)].roads) {
            const auto& road = city.roads[static_cast<size_t>(r)];
            const int other = road.from == j ? road.to : road.from;
            if (!seen[static_cast<size_t>(other)]) seen[static_cast<size_t>(other)] = true, open.push(other);
        }
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
    EXPECT_GE(std::count_if(city.roads.begin(), city.roads.end(), [](const auto& r) { return r.bridge; }), 2);
}

// A climb that can start must be able to go on: each hold of a face is within the hero's reach
// (3.4 m) of the one below, and above the start of the next cast (0.6 m), up to a "Climb" lip.
TEST(CityLayout, LedgeLaddersStayInReachUpToATaggedLip) {
    std::vector<const Piece*> holds;
    for (const Piece& p : City().pieces) {
        if (!IsClimbName(p.name)) continue;
        EXPECT_EQ(p.layer, LayerMask::Climb) << p.name;
        EXPECT_TRUE(p.solid && !p.trigger && !p.visible);
        EXPECT_FLOAT_EQ(p.size.y, 1);
        EXPECT_FLOAT_EQ(p.size.z, 1);
        if (p.name == "climbObject" || p.name == "climbObjectTop") holds.push_back(&p);
        // The capsule of the search must start below a hold it is to find from the pavement.
        if (p.name == "climbObject") {
            EXPECT_GE(p.center.y - CityDistrict::kSidewalkHeight, 2.12f + 0.4f + 0.05f);
        }
    }
    ASSERT_FALSE(holds.empty());
    float tallest = 0;
    for (const Piece* top : holds) {
        if (top->name != "climbObjectTop") continue;
        EXPECT_EQ(top->tag, "Climb");
        tallest = std::max(tallest, top->center.y);
        // Walk down the face the lip belongs to.
        float at = top->center.y;
        for (;;) {
            const Piece* below = nullptr;
            for (const Piece* h : holds)
                if (h != top && std::abs(h->yaw - top->yaw) < 0.1f &&
                    (Vector3(h->center.x, 0, h->center.z) - Vector3(top->center.x, 0, top->center.z))
                            .magnitude() < 0.01f &&
                    h->center.y < at - 0.01f && (!below || h->center.y > below->center.y))
                    below = h;
            if (!below) break;
            EXPECT_LE(at - below->center.y, 3.4f - 0.01f) << "gap above " << below->center.y;
            EXPECT_GE(at - below->center.y, 0.6f);
            at = below->center.y;
        }
    }
    EXPECT_GE(tallest, 150.0f - 1);
}

TEST(CityLayout, RiverIsAWaterVolumeOverASolidBedWithAWayOut) {
    const auto& city = City();
    ASSERT_FALSE(city.water.empty());
    const auto& pieces = city.pieces;
    const auto volume =
        std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.name == "WaterTrigger"; });
    ASSERT_NE(volume, pieces.end());
    EXPECT_TRUE(volume->trigger);
    EXPECT_EQ(volume->layer, LayerMask::Water);
    const Aabb water = BoxOf(*volume);
    EXPECT_FLOAT_EQ(water.max.y, CityLayout::kWaterSurface);
    // Deeper than the hero floats (1.6 m) in the middle, shallower at the slipways.
    EXPECT_GT(CityLayout::kWaterSurface - CityLayout::kDeepBed, 1.6f + 2);
    EXPECT_LT(CityLayout::kWaterSurface - CityLayout::kShallowBed, 1.6f);
    // A bed right under the whole volume.
    const Vector3 mid = (water.min + water.max) * 0.5f;
    bool bed = false;
    for (const Piece& p : pieces)
        if (p.solid && !p.trigger && p.kind == Kind::RiverBed) {
            const Aabb b = BoxOf(p);
            bed |=
                std::abs(b.max.y - water.min.y) < 1e-3f && b.min.z <= water.min.z && b.max.z >= water.max.z;
        }
    EXPECT_TRUE(bed);
    EXPECT_GE(city.water[0].shallows.size(), 2u);
    EXPECT_TRUE(water.Contains(Vector3(mid.x, CityLayout::kWaterSurface - 1.6f, mid.z)));
}

TEST(CityLayout, OutOfTheWorldBelowTheFloorOrPastTheBarrier) {
    const auto& city = City();
    struct Case {
        Vector3 at;
        bool inWorld;
    };
    const Case cases[] = {
        {{0, 0, -26}, true},
        {{0, CityLayout::kFloorHeight + 0.1f, 0}, true},
        {{0, CityLayout::kFloorHeight - 0.1f, 0}, false},
        {{city.max.x + 1, 5, 0}, false},
        {{0, 5, city.min.z - 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(city.InWorld(c.at), c.inWorld) << c.at.x << " " << c.at.y << " " << c.at.z;
    // Back on a street: a point on a centre line, at street level.
    const Vector3 street = city.NearestStreetPoint(Vector3(3, -100, 17));
    EXPECT_FLOAT_EQ(street.y, 0);
    EXPECT_TRUE(std::abs(street.x - 26) < 1e-3f || std::abs(street.z - 26) < 1e-3f);
}

// A railing runs along both quays' water edges, so a car that runs off the riverside street stays
// out of the river; it leaves open the slipways' ramps (the ways out of the water) and the bridges.
TEST(CityLayout, TheQuaysAreRailedButForTheSlipwaysAndBridges) {
    const auto& city = City();
    ASSERT_FALSE(city.water.empty());
    const auto& river = city.water[0];
    const float edges[] = {river.center.z - river.size.z * 0.5f, river.center.z + river.size.z * 0.5f};
    auto railed = [&](float x, float edge) {
        return std::any_of(city.pieces.begin(), city.pieces.end(), [&](const Piece& p) {
            if (p.kind != Kind::Railing || !p.solid) return false;
            const Aabb b = BoxOf(p);
            return x > b.min.x && x < b.max.x && std::abs((b.min.z + b.max.z) * 0.5f - edge) < 0.5f &&
                   b.max.y > 0.5f;
        });
    };
    // How far inside a gap x lies (negative outside the gaps).
    auto intoGap = [&](float x, float edge) {
        float inside = -1e9f;
        for (const auto& shelf : river.shallows)
            if ((shelf.center.z > river.center.z) == (edge > river.center.z))
                inside = std::max(inside, shelf.size.x * 0.5f - std::abs(shelf.center.x - x));
        for (const auto& r : city.roads)
            if (r.bridge)
                inside = std::max(inside, CityLayout::kStreetWidth * 0.5f + 3 - std::abs(r.start.x - x));
        return inside;
    };
    for (const float edge : edges) {
        for (float x = city.min.x + 1; x < city.max.x - 1; x += 1.5f) {
            const float inside = intoGap(x, edge);
            if (inside > 0.2f) {
                EXPECT_FALSE(railed(x, edge)) << "a way out or a bridge at x " << x << ", z " << edge;
            } else if (inside < -0.2f) {
                EXPECT_TRUE(railed(x, edge)) << "an open water edge at x " << x << ", z " << edge;
            }
        }
    }
}
