#include "content/level1/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "content/level1/CityClimbables.h"
#include "platform/core/Mathf.h"
#include "platform/physics/LayerMask.h"

namespace {
using Kind = CityDistrict::Kind;
using Piece = CityDistrict::Piece;
constexpr auto Box = &CityDistrict::Box;
constexpr auto Standing = &CityDistrict::Standing;

constexpr Color kRoad{0.17f, 0.17f, 0.19f};
constexpr Color kMarking{0.92f, 0.82f, 0.25f};
constexpr Color kSidewalk = CityDistrict::kSidewalkColor;
constexpr Color kGrass = CityDistrict::kGrassColor;
constexpr Color kBark{0.36f, 0.25f, 0.16f};
constexpr Color kLeaves{0.20f, 0.42f, 0.20f};
constexpr Color kConcrete = CityDistrict::kConcreteColor;
constexpr Color kStone{0.48f, 0.46f, 0.42f};
constexpr Color kBarrier{0.35f, 0.33f, 0.30f};
constexpr Color kRiverBed{0.30f, 0.27f, 0.20f};
constexpr Color kWater{0.14f, 0.32f, 0.46f, 0.78f};
constexpr auto& kFacades = CityDistrict::kFacades;
constexpr int kFacadeCount = static_cast<int>(std::size(kFacades));

constexpr float kHalfStreet = CityLayout::kStreetWidth * 0.5f;
constexpr float kSidewalkHeight = CityDistrict::kSidewalkHeight;
constexpr float kSidewalkWidth = CityDistrict::kSidewalkWidth;
constexpr float kGroundDepth = 10;
// From the outer streets to the barrier: a verge as wide as a sidewalk, twice over.
constexpr float kVerge = 2 * kSidewalkWidth;
// The river's quays, and the water between them.
constexpr float kRiverZ = CityLayout::kRiverRow * CityLayout::kPitch;
constexpr float kWaterSouth = kRiverZ - CityLayout::kBlockSize * 0.5f + kSidewalkWidth;
constexpr float kWaterNorth = kRiverZ + CityLayout::kBlockSize * 0.5f - kSidewalkWidth;
// North-south streets that cross the river.
constexpr int kBridgeStreets[] = {1, 4, 6};
constexpr float kBridgeHalfWidth = kHalfStreet + kSidewalkWidth;
constexpr float kBarrierHeight = 6;
// Invisible above the wall, so flight cannot leave the city either.
constexpr float kBarrierCeiling = 600;

struct Special {
    int i, j;
    CityLayout::BlockUse use;
};
constexpr Special kSpecialBlocks[] = {
    {1, 2, CityLayout::BlockUse::Towers},  {-1, 4, CityLayout::BlockUse::Towers},
    {2, 4, CityLayout::BlockUse::Towers},  {3, -2, CityLayout::BlockUse::Towers},
    {-3, 0, CityLayout::BlockUse::Towers}, {2, -3, CityLayout::BlockUse::Towers},
    {0, 4, CityLayout::BlockUse::Park},    {-2, -2, CityLayout::BlockUse::Park},
};
constexpr float kTowerHeights[] = {150, 120, 135, 105, 90, 142};

// A small, fixed hash so that the city is the same on every run and machine.
int Hash(int a, int b, int c) {
    unsigned h = 2166136261u;
    for (int v : {a, b, c})
        h = (h ^ static_cast<unsigned>(v + 1000)) * 16777619u;
    return static_cast<int>(h >> 8);
}

std::string Grid(int i, int j) {
    return std::to_string(i) + "_" + std::to_string(j);
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    const float t = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0;
    return a + ab * t;
}
} // namespace

const CityLayout& CityLayout::Get() {
    static const CityLayout layout = [] {
        CityLayout l;
        l.Build();
        return l;
    }();
    return layout;
}

Vector3 CityLayout::BlockCenter(int i, int j) {
    return Vector3(static_cast<float>(i) * kPitch, 0, static_cast<float>(j) * kPitch);
}

float CityLayout::StreetX(int k) {
    return (static_cast<float>(kWest + k) - 0.5f) * kPitch;
}

float CityLayout::StreetZ(int l) {
    return (static_cast<float>(kSouth + l) - 0.5f) * kPitch;
}

Vector3 CityLayout::NearestStreetPoint(const Vector3& p) const {
    Vector3 best;
    float bestDist = Mathf::Infinity;
    for (const Road& r : roads) {
        const Vector3 c = ClosestOnSegment(Vector3(p.x, 0, p.z), r.start, r.end);
        const float d = (c - Vector3(p.x, 0, p.z)).sqrMagnitude();
        if (d < bestDist) {
            bestDist = d;
            best = c;
        }
    }
    return best;
}

bool CityLayout::InWorld(const Vector3& p) const {
    return p.y >= kFloorHeight && p.x >= min.x && p.x <= max.x && p.z >= min.z && p.z <= max.z;
}

void CityLayout::Build() {
    min = Vector3(StreetX(0) - kHalfStreet - kVerge, kFloorHeight, StreetZ(0) - kHalfStreet - kVerge);
    max = Vector3(StreetX(kStreetsX - 1) + kHalfStreet + kVerge, kBarrierCeiling,
                  StreetZ(kStreetsZ - 1) + kHalfStreet + kVerge);
    AddGround();
    AddStreets();
    AddBlocks();
    AddRiver();
    AddBarrier();
}

// Street level on both sides of the river; the ground is deep, so the river's banks are solid.
void CityLayout::AddGround() {
    const float width = max.x - min.x;
    const auto slab = [&](const char* name, float z0, float z1) {
        pieces.push_back(Box(name, Kind::Ground,
                             Vector3((min.x + max.x) * 0.5f, -kGroundDepth * 0.5f, (z0 + z1) * 0.5f),
                             Vector3(width, kGroundDepth, z1 - z0), kRoad));
    };
    slab("Road", min.z, kWaterSouth);
    slab("RoadNorth", kWaterNorth, max.z);
}

// Junctions on every crossing of street lines; a road between each pair of neighbours, except
// across the river where only the bridges go.
void CityLayout::AddStreets() {
    const auto id = [](int k, int l) { return l * kStreetsX + k; };
    for (int l = 0; l < kStreetsZ; ++l)
        for (int k = 0; k < kStreetsX; ++k)
            junctions.push_back(Junction{id(k, l), Vector3(StreetX(k), 0, StreetZ(l)), {}});
    const int riverSouthLine = kRiverRow - kSouth;
    const auto connect = [&](int a, int b, bool bridge, const std::string& name) {
        Road r;
        r.name = name;
        r.from = a;
        r.to = b;
        r.start = junctions[static_cast<size_t>(a)].position;
        r.end = junctions[static_cast<size_t>(b)].position;
        r.bridge = bridge;
        junctions[static_cast<size_t>(a)].roads.push_back(static_cast<int>(roads.size()));
        junctions[static_cast<size_t>(b)].roads.push_back(static_cast<int>(roads.size()));
        roads.push_back(r);
    };
    for (int l = 0; l < kStreetsZ; ++l)
        for (int k = 0; k + 1 < kStreetsX; ++k)
            connect(id(k, l), id(k + 1, l), false, "StreetEW_" + Grid(k, l));
    for (int k = 0; k < kStreetsX; ++k)
        for (int l = 0; l + 1 < kStreetsZ; ++l) {
            const bool crossesRiver = l == riverSouthLine;
            const bool bridge =
                crossesRiver && std::find(std::begin(kBridgeStreets), std::end(kBridgeStreets), k) !=
                                    std::end(kBridgeStreets);
            if (crossesRiver && !bridge) continue;
            connect(id(k, l), id(k, l + 1), bridge, "StreetNS_" + Grid(k, l));
        }
    for (const Road& r : roads) {
        const Vector3 mid = (r.start + r.end) * 0.5f;
        const bool alongX = Mathf::Abs(r.end.x - r.start.x) > Mathf::Abs(r.end.z - r.start.z);
        const float length = (r.end - r.start).magnitude();
        // The dash pattern runs along the box's own z, so a line along x is a z line turned.
        Piece line = Box("Line" + r.name, Kind::Marking, Vector3(mid.x, 0.005f, mid.z),
                         Vector3(0.15f, 0.01f, length), kMarking);
        line.yaw = alongX ? 90.0f : 0.0f;
        line.solid = false;
        pieces.push_back(line);
    }
}

void CityLayout::AddBlocks() {
    for (int j = kSouth; j <= kNorth; ++j)
        for (int i = kWest; i <= kEast; ++i) {
            if (j == kRiverRow) continue;
            Block b{"Block_" + Grid(i, j), i, j, BlockCenter(i, j), BlockUse::Buildings};
            const bool district = std::abs(i) <= 1 && std::abs(j) <= 1;
            if (district) b.use = BlockUse::District;
            for (const Special& s : kSpecialBlocks)
                if (s.i == i && s.j == j) b.use = s.use;
            blocks.push_back(b);
            sidewalks.push_back(Area{b.name, b.center + Vector3(0, kSidewalkHeight * 0.5f, 0),
                                     Vector3(kBlockSize, kSidewalkHeight, kBlockSize)});
            if (district) continue;
            pieces.push_back(CityDistrict::BlockSlab(b.name, b.center));
            switch (b.use) {
            case BlockUse::Towers:
                AddTowerBlock(b);
                break;
            case BlockUse::Park:
                AddParkBlock(b);
                break;
            default:
                AddOuterBlock(b);
                break;
            }
        }
    // The district keeps its own pieces where they always were.
    for (Piece& p : CityDistrict::Layout())
        pieces.push_back(std::move(p));
}

// Four lots of seeded heights; about half of them can be climbed.
void CityLayout::AddOuterBlock(const Block& b) {
    constexpr float lot = CityDistrict::kLotSize;
    for (int q = 0; q < 4; ++q) {
        const Vector3 at = b.center + CityDistrict::LotOffset(q);
        const int seed = Hash(b.i, b.j, q);
        // Taller towards the river and the north-east.
        const float base =
            10 + static_cast<float>(seed % 36) + static_cast<float>(std::max(0, b.i + b.j)) * 4;
        // The two faces of the lot that look onto streets.
        const int toStreet[2] = {q / 2 == 0 ? CityClimbables::South : CityClimbables::North,
                                 q % 2 == 0 ? CityClimbables::West : CityClimbables::East};
        AddBuilding("Building_" + Grid(b.i, b.j) + "_" + std::to_string(q), at.x, at.z,
                    Vector3(lot, std::round(base), lot), seed, toStreet);
    }
}

// One tall tower in the middle of its block, ledges round two of its faces to the roof.
void CityLayout::AddTowerBlock(const Block& b) {
    int index = 0;
    for (const Special& s : kSpecialBlocks) {
        if (s.use != BlockUse::Towers) continue;
        if (s.i == b.i && s.j == b.j) break;
        ++index;
    }
    const float height = kTowerHeights[index];
    const float side = 24;
    const std::string name = "Tower_" + Grid(b.i, b.j);
    Piece tower = Standing(name, Kind::Building, b.center.x, b.center.z, Vector3(side, height, side),
                           kSidewalkHeight, kFacades[index % kFacadeCount]);
    pieces.push_back(tower);
    const auto faces = CityClimbables::FacesOf(tower);
    CityClimbables::AddLedges(pieces, faces[CityClimbables::South]);
    CityClimbables::AddLedges(pieces, faces[CityClimbables::East]);
}

// About half the buildings can be climbed, always from a street: a climb wall, ledges round the
// corner of its two street faces, or a climb area with ledges above it.
void CityLayout::AddBuilding(const std::string& name, float x, float z, Vector3 size, int seed,
                             const int (&toStreet)[2]) {
    Piece building =
        Standing(name, Kind::Building, x, z, size, kSidewalkHeight, kFacades[seed % kFacadeCount]);
    pieces.push_back(building);
    const auto faces = CityClimbables::FacesOf(building);
    const auto& face = faces[static_cast<size_t>(toStreet[seed / 8 % 2])];
    switch (seed / 32 % 6) {
    case 0:
        CityClimbables::AddWall(pieces, face, 8);
        break;
    case 1:
        CityClimbables::AddLedges(pieces, faces[static_cast<size_t>(toStreet[0])]);
        CityClimbables::AddLedges(pieces, faces[static_cast<size_t>(toStreet[1])]);
        break;
    case 2:
        CityClimbables::AddArea(pieces, face, 8, std::min(size.y * 0.5f, 12.0f));
        break;
    default:
        break;
    }
}

// Lawn, trees along the paths, a few benches of stone.
void CityLayout::AddParkBlock(const Block& b) {
    constexpr float inner = CityDistrict::kBlockInner;
    parks.push_back(
        Area{b.name, b.center + Vector3(0, kSidewalkHeight + 0.01f, 0), Vector3(inner, 0.02f, inner)});
    pieces.push_back(Standing(b.name + "Lawn", Kind::Lawn, b.center.x, b.center.z,
                              Vector3(inner, 0.02f, inner), kSidewalkHeight, kGrass));
    const float floor = kSidewalkHeight + 0.02f;
    int n = 0;
    for (float dx : {-12.0f, -4.0f, 4.0f, 12.0f})
        for (float dz : {-12.0f, 0.0f, 12.0f}) {
            const std::string id = b.name + "Tree" + std::to_string(n++);
            const float x = b.center.x + dx, z = b.center.z + dz;
            Piece trunk = Standing(id, Kind::Tree, x, z, Vector3(0.5f, 3, 0.5f), floor, kBark);
            // The trunk is drawn as a cylinder two units tall.
            trunk.colliderSize = Vector3(1, 2, 1);
            pieces.push_back(trunk);
            Piece crown = Box(id + "Crown", Kind::Foliage, Vector3(x, floor + 4, z),
                              Vector3(3.2f, 2.8f, 3.2f), kLeaves);
            crown.solid = false;
            pieces.push_back(crown);
        }
    for (int k = 0; k < 4; ++k)
        pieces.push_back(Standing(
            b.name + "Bench" + std::to_string(k), Kind::Obstacle, b.center.x + (k < 2 ? -8.0f : 8.0f),
            b.center.z + (k % 2 == 0 ? -6.0f : 6.0f), Vector3(2.4f, 0.5f, 0.6f), floor, kStone));
}

// East to west across the city: quays on both banks, a deep bed, bridges on three streets, and
// slipways down to shallow shelves where the hero can walk out.
void CityLayout::AddRiver() {
    const float width = max.x - min.x;
    const float midX = (min.x + max.x) * 0.5f;
    for (const bool north : {false, true}) {
        const float z = north ? kWaterNorth + kSidewalkWidth * 0.5f : kWaterSouth - kSidewalkWidth * 0.5f;
        const std::string name = north ? "QuayNorth" : "QuaySouth";
        sidewalks.push_back(Area{name, Vector3(midX, kSidewalkHeight * 0.5f, z),
                                 Vector3(width, kSidewalkHeight, kSidewalkWidth)});
        pieces.push_back(Standing(name, Kind::Sidewalk, midX, z,
                                  Vector3(width, kSidewalkHeight, kSidewalkWidth), 0, kSidewalk));
    }

    Water river;
    river.name = "River";
    river.center = Vector3(midX, (kDeepBed + kWaterSurface) * 0.5f, kRiverZ);
    river.size = Vector3(width, kWaterSurface - kDeepBed, kWaterNorth - kWaterSouth);
    pieces.push_back(Box("RiverBed", Kind::RiverBed, Vector3(midX, (kDeepBed - kGroundDepth) * 0.5f, kRiverZ),
                         Vector3(width, kGroundDepth + kDeepBed, river.size.z), kRiverBed));
    AddSlipway(0, true, river);
    AddSlipway(2 * kPitch, true, river);
    AddSlipway(-2 * kPitch, false, river);

    Piece volume = Box("WaterTrigger", Kind::Water, river.center, river.size, kWater);
    volume.layer = LayerMask::Water;
    volume.trigger = true;
    volume.visible = false;
    pieces.push_back(volume);
    Piece surface = Box("RiverSurface", Kind::Water, Vector3(midX, kWaterSurface - 0.05f, kRiverZ),
                        Vector3(width, 0.1f, river.size.z), kWater);
    surface.solid = false;
    pieces.push_back(surface);
    water.push_back(river);

    AddQuayRailings(river);
    for (int k : kBridgeStreets) {
        const float x = StreetX(k);
        const std::string name = "Bridge_" + std::to_string(k);
        const float span = kWaterNorth - kWaterSouth + 2 * kSidewalkWidth;
        pieces.push_back(Box(name, Kind::Bridge, Vector3(x, -0.5f, kRiverZ),
                             Vector3(2 * kBridgeHalfWidth, 1, span), kConcrete));
        for (const float side : {-1.0f, 1.0f})
            pieces.push_back(Standing(name + (side < 0 ? "RailWest" : "RailEast"), Kind::Railing,
                                      x + side * (kBridgeHalfWidth - 0.15f), kRiverZ,
                                      Vector3(0.3f, 1.1f, span - 2 * kSidewalkWidth), 0, kStone));
    }
}

// A railing along each quay's water edge, so nothing that runs off the riverside street ends in
// the river; open where a slipway's ramp leads down and where a bridge meets the bank.
void CityLayout::AddQuayRailings(const Water& river) {
    constexpr float kRailHeight = 0.9f, kRailThickness = 0.3f;
    for (const bool north : {false, true}) {
        const float edge = north ? kWaterNorth : kWaterSouth;
        std::vector<std::pair<float, float>> gaps;
        for (const int k : kBridgeStreets)
            gaps.emplace_back(StreetX(k) - kBridgeHalfWidth, StreetX(k) + kBridgeHalfWidth);
        for (const Area& shelf : river.shallows)
            if ((shelf.center.z > kRiverZ) == north)
                gaps.emplace_back(shelf.center.x - shelf.size.x * 0.5f, shelf.center.x + shelf.size.x * 0.5f);
        std::sort(gaps.begin(), gaps.end());
        gaps.emplace_back(max.x, max.x);
        float from = min.x;
        for (const auto& [gapStart, gapEnd] : gaps) {
            if (gapStart > from) {
                const std::string name = std::string(north ? "QuayRailNorth" : "QuayRailSouth") +
                                         std::to_string(static_cast<int>(from));
                pieces.push_back(Standing(name, Kind::Railing, (from + gapStart) * 0.5f,
                                          edge + (north ? 0.5f : -0.5f) * kRailThickness,
                                          Vector3(gapStart - from, kRailHeight, kRailThickness),
                                          kSidewalkHeight, kStone));
            }
            from = std::max(from, gapEnd);
        }
    }
}

// A slab whose top runs straight from (z0, y0) to (z1, y1), as wide as `width` across x.
Piece CityLayout::Slope(const std::string& name, float x, float width, float z0, float y0, float z1,
                        float y1) {
    return CityDistrict::Ramp(name, Vector3(x, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f), width, z1 - z0, y1 - y0,
                              0.4f, kStone);
}

// A way out of the river on one bank: an underwater slope up from the deep bed to a shelf of
// shallow water, and a ramp from the shelf up to the quay. A swimmer who dives into the slope slides
// up it instead of stopping at a wall.
void CityLayout::AddSlipway(float x, bool northBank, Water& river) {
    const float ramp = 10, shelf = 6, slope = 10, width = 30;
    const float bank = northBank ? kWaterNorth : kWaterSouth;
    // From the bank out into the river.
    const float out = northBank ? -1.0f : 1.0f;
    const float shelfNear = bank + out * ramp, shelfFar = shelfNear + out * shelf;
    const float slopeFoot = shelfFar + out * slope;
    const std::string name = std::string("Slipway") + (northBank ? "North" : "South");
    river.shallows.push_back(
        Area{name, Vector3(x, kShallowBed, (shelfNear + shelfFar) * 0.5f), Vector3(width, 0, shelf)});
    pieces.push_back(Slope(name + "Ramp", x, width, bank, 0, shelfNear, kShallowBed));
    // The ramp and the shelf stand on solid stone down to the deep bed.
    pieces.push_back(Box(name + "Shelf", Kind::RiverBed,
                         Vector3(x, (kShallowBed + kDeepBed) * 0.5f, (bank + shelfFar) * 0.5f),
                         Vector3(width, kShallowBed - kDeepBed, ramp + shelf), kStone));
    pieces.push_back(Slope(name + "Slope", x, width, shelfFar, kShallowBed, slopeFoot, kDeepBed));
}

void CityLayout::AddBarrier() {
    const float lengthX = max.x - min.x + 1, lengthZ = max.z - min.z + 1;
    const float midX = (min.x + max.x) * 0.5f, midZ = (min.z + max.z) * 0.5f;
    struct Side {
        const char* name;
        float x, z;
        Vector3 size;
    };
    const Side sides[] = {
        {"BarrierNorth", midX, max.z, Vector3(lengthX, 1, 1)},
        {"BarrierSouth", midX, min.z, Vector3(lengthX, 1, 1)},
        {"BarrierEast", max.x, midZ, Vector3(1, 1, lengthZ)},
        {"BarrierWest", min.x, midZ, Vector3(1, 1, lengthZ)},
    };
    for (const Side& s : sides) {
        pieces.push_back(Standing(s.name, Kind::Boundary, s.x, s.z,
                                  Vector3(s.size.x, kBarrierHeight, s.size.z), 0, kBarrier));
        Piece above =
            Standing(std::string(s.name) + "Above", Kind::Boundary, s.x, s.z,
                     Vector3(s.size.x, kBarrierCeiling - kBarrierHeight, s.size.z), kBarrierHeight, kBarrier);
        above.visible = false;
        pieces.push_back(above);
    }
}
