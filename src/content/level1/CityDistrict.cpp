#include "content/level1/CityDistrict.h"

#include <cmath>
#include <string>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"

namespace {
using Kind = CityDistrict::Kind;
using Piece = CityDistrict::Piece;
constexpr auto Box = &CityDistrict::Box;
constexpr auto Standing = &CityDistrict::Standing;

constexpr Color kWallRun{0.78f, 0.42f, 0.20f};
constexpr Color kHighWall{0.45f, 0.47f, 0.55f};
// The district's blocks cycle through the first seven facades.
constexpr int kDistrictFacades = 7;
// Building heights per block, four lots each, so the skyline steps up and down.
constexpr float kHeights[8][4] = {
    {8, 14, 22, 10}, {30, 12, 18, 45}, {16, 9, 26, 12}, {20, 38, 11, 15},
    {12, 24, 8, 32}, {55, 18, 14, 21}, {10, 16, 28, 9}, {24, 13, 40, 17},
};
// Park interior floor, on top of the block slab.
constexpr float kParkFloor = CityDistrict::kSidewalkHeight + 0.02f;
constexpr float kPlatformHeight = 2.4f;

} // namespace

Piece CityDistrict::Box(std::string name, Kind kind, Vector3 center, Vector3 size, Color color) {
    Piece p;
    p.name = std::move(name);
    p.kind = kind;
    p.center = center;
    p.size = size;
    p.color = color;
    return p;
}

Piece CityDistrict::Standing(std::string name, Kind kind, float x, float z, Vector3 size, float floor,
                             Color color) {
    return Box(std::move(name), kind, Vector3(x, floor + size.y * 0.5f, z), size, color);
}
Piece CityDistrict::BlockSlab(std::string name, Vector3 center) {
    return Standing(std::move(name), Kind::Sidewalk, center.x, center.z,
                    Vector3(kBlockSize, kSidewalkHeight, kBlockSize), 0, kSidewalkColor);
}

Vector3 CityDistrict::LotOffset(int q) {
    const float half = (kLotSize + kLotGap) * 0.5f;
    return Vector3((q % 2 == 0 ? -1.0f : 1.0f) * half, 0, (q / 2 == 0 ? -1.0f : 1.0f) * half);
}

Piece CityDistrict::Ramp(std::string name, Vector3 topCenter, float width, float run, float rise,
                         float thickness, Color color) {
    const float pitch = -std::atan2(rise, run) * Mathf::Rad2Deg;
    const Vector3 normal = Quaternion::Euler(pitch, 0, 0) * Vector3::up();
    Piece ramp = Box(std::move(name), Kind::Ramp, topCenter - normal * (thickness * 0.5f),
                     Vector3(width, thickness, std::sqrt(run * run + rise * rise)), color);
    ramp.pitch = pitch;
    return ramp;
}

Vector3 CityDistrict::BlockCenter(int i, int j) {
    return Vector3((static_cast<float>(i) - 1) * kPitch, 0, (static_cast<float>(j) - 1) * kPitch);
}

Vector3 CityDistrict::HeroStart() {
    return Vector3(0, 0, -kPitch * 0.5f);
}

std::vector<CityDistrict::Piece> CityDistrict::Layout() {
    std::vector<Piece> out;
    for (int j = 0; j < kBlocks; ++j)
        for (int i = 0; i < kBlocks; ++i) {
            const Vector3 c = BlockCenter(i, j);
            out.push_back(BlockSlab("Block" + std::to_string(i) + std::to_string(j), c));
            if (i == 1 && j == 1)
                AddPark(out);
            else
                AddBuildingBlock(out, i, j);
        }
    return out;
}

// Four lots behind the sidewalk ring, each with its own height.
void CityDistrict::AddBuildingBlock(std::vector<Piece>& out, int i, int j) {
    // The eight building blocks in order, the park's slot skipped.
    const int slot = j * kBlocks + i;
    const int block = slot > 4 ? slot - 1 : slot;
    const Vector3 c = BlockCenter(i, j);
    for (int q = 0; q < 4; ++q) {
        const Vector3 lot = c + LotOffset(q);
        const float height = kHeights[block][q];
        const Color& facade = kFacades[(block * 4 + q) % kDistrictFacades];
        out.push_back(Standing("Building" + std::to_string(block) + std::to_string(q), Kind::Building, lot.x,
                               lot.z, Vector3(kLotSize, height, kLotSize), kSidewalkHeight, facade));
    }
}

// The middle block: a lane up the middle to a ramp, alleys on the west, obstacles on the east, steps
// down from the platform.
void CityDistrict::AddPark(std::vector<Piece>& out) {
    out.push_back(Standing("ParkLawn", Kind::Sidewalk, 0, 0, Vector3(kBlockInner, 0.02f, kBlockInner),
                           kSidewalkHeight, kGrassColor));

    // Alleys between tall walls: one narrow enough that both walls are in reach, one for a single side.
    struct Alley {
        const char* name;
        float x;
        float gap;
    };
    for (const Alley& alley : {Alley{"AlleyNarrow", -9.5f, 0.9f}, Alley{"AlleyWide", -14.5f, 1.4f}}) {
        const float half = alley.gap * 0.5f + 0.25f;
        for (int side = 0; side < 2; ++side)
            out.push_back(Standing(std::string(alley.name) + (side == 0 ? "West" : "East"), Kind::Wall,
                                   alley.x + (side == 0 ? -half : half), -6, Vector3(0.5f, 6, 14), kParkFloor,
                                   kWallRun));
    }

    // Low obstacles meet only the low probe; high walls meet both.
    out.push_back(
        Standing("LowObstacle1", Kind::Obstacle, 7, -12, Vector3(3, 1, 0.6f), kParkFloor, kConcreteColor));
    out.push_back(
        Standing("LowObstacle2", Kind::Obstacle, 12, -6, Vector3(3, 1, 0.6f), kParkFloor, kConcreteColor));
    out.push_back(Standing("LowObstacle3", Kind::Obstacle, -4, -14, Vector3(2, 0.9f, 0.6f), kParkFloor,
                           kConcreteColor));
    out.push_back(Standing("HighWall1", Kind::Obstacle, 8, 0, Vector3(4, 3, 0.5f), kParkFloor, kHighWall));
    out.push_back(
        Standing("HighWall2", Kind::Obstacle, 13, 5, Vector3(4, 3.5f, 0.5f), kParkFloor, kHighWall));

    // Ramp up the lane to the platform.
    const float rampStart = 2, rampEnd = 12;
    const Vector3 topCenter(0, kParkFloor + kPlatformHeight * 0.5f, (rampStart + rampEnd) * 0.5f);
    out.push_back(Ramp("Ramp", topCenter, 8, rampEnd - rampStart, kPlatformHeight, 0.3f, kConcreteColor));
    out.push_back(Standing("Platform", Kind::Platform, 0, 14.5f, Vector3(8, kPlatformHeight, 5), kParkFloor,
                           kConcreteColor));

    // Steps down the east side of the platform.
    constexpr int kSteps = 12;
    const float rise = kPlatformHeight / kSteps;
    const float tread = 0.4f;
    for (int k = 1; k <= kSteps; ++k) {
        const float x = 4 + (static_cast<float>(kSteps - k) + 0.5f) * tread;
        out.push_back(Standing("Step" + std::to_string(k), Kind::Step, x, 14.5f,
                               Vector3(tread, rise * static_cast<float>(k), 5), kParkFloor, kConcreteColor));
    }
}
