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

constexpr Color kSidewalk{0.56f, 0.55f, 0.52f};
constexpr Color kGrass{0.30f, 0.48f, 0.24f};
constexpr Color kConcrete{0.62f, 0.62f, 0.60f};
constexpr Color kWallRun{0.78f, 0.42f, 0.20f};
constexpr Color kHighWall{0.45f, 0.47f, 0.55f};
constexpr Color kFacades[] = {
    {0.76f, 0.68f, 0.55f}, {0.55f, 0.62f, 0.72f}, {0.62f, 0.36f, 0.30f}, {0.70f, 0.70f, 0.66f},
    {0.40f, 0.45f, 0.50f}, {0.80f, 0.75f, 0.62f}, {0.50f, 0.56f, 0.48f},
};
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
            out.push_back(Standing("Block" + std::to_string(i) + std::to_string(j), Kind::Sidewalk, c.x, c.z,
                                   Vector3(kBlockSize, kSidewalkHeight, kBlockSize), 0, kSidewalk));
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
    const float inner = kBlockSize - 2 * kSidewalkWidth;
    const float gap = 2;
    const float lotSize = (inner - gap) * 0.5f;
    for (int q = 0; q < 4; ++q) {
        const float dx = (q % 2 == 0 ? -1.0f : 1.0f) * (lotSize + gap) * 0.5f;
        const float dz = (q / 2 == 0 ? -1.0f : 1.0f) * (lotSize + gap) * 0.5f;
        const float height = kHeights[block][q];
        const Color& facade = kFacades[(block * 4 + q) % 7];
        out.push_back(Standing("Building" + std::to_string(block) + std::to_string(q), Kind::Building,
                               c.x + dx, c.z + dz, Vector3(lotSize, height, lotSize), kSidewalkHeight,
                               facade));
    }
}

// The middle block: a lane up the middle to a ramp, alleys on the west, obstacles on the east, steps
// down from the platform.
void CityDistrict::AddPark(std::vector<Piece>& out) {
    const float inner = kBlockSize - 2 * kSidewalkWidth;
    out.push_back(
        Standing("ParkLawn", Kind::Sidewalk, 0, 0, Vector3(inner, 0.02f, inner), kSidewalkHeight, kGrass));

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
        Standing("LowObstacle1", Kind::Obstacle, 7, -12, Vector3(3, 1, 0.6f), kParkFloor, kConcrete));
    out.push_back(
        Standing("LowObstacle2", Kind::Obstacle, 12, -6, Vector3(3, 1, 0.6f), kParkFloor, kConcrete));
    out.push_back(
        Standing("LowObstacle3", Kind::Obstacle, -4, -14, Vector3(2, 0.9f, 0.6f), kParkFloor, kConcrete));
    out.push_back(Standing("HighWall1", Kind::Obstacle, 8, 0, Vector3(4, 3, 0.5f), kParkFloor, kHighWall));
    out.push_back(
        Standing("HighWall2", Kind::Obstacle, 13, 5, Vector3(4, 3.5f, 0.5f), kParkFloor, kHighWall));

    // Ramp up the lane to the platform.
    const float rampStart = 2, rampEnd = 12;
    const float run = rampEnd - rampStart;
    const float slope = std::sqrt(run * run + kPlatformHeight * kPlatformHeight);
    const float pitch = -std::atan2(kPlatformHeight, run) * Mathf::Rad2Deg;
    const float thickness = 0.3f;
    const Vector3 topCenter(0, kParkFloor + kPlatformHeight * 0.5f, (rampStart + rampEnd) * 0.5f);
    const Vector3 normal = Quaternion::Euler(pitch, 0, 0) * Vector3::up();
    Piece ramp = Box("Ramp", Kind::Ramp, topCenter - normal * (thickness * 0.5f),
                     Vector3(8, thickness, slope), kConcrete);
    ramp.pitch = pitch;
    out.push_back(ramp);
    out.push_back(Standing("Platform", Kind::Platform, 0, 14.5f, Vector3(8, kPlatformHeight, 5), kParkFloor,
                           kConcrete));

    // Steps down the east side of the platform.
    constexpr int kSteps = 12;
    const float rise = kPlatformHeight / kSteps;
    const float tread = 0.4f;
    for (int k = 1; k <= kSteps; ++k) {
        const float x = 4 + (static_cast<float>(kSteps - k) + 0.5f) * tread;
        out.push_back(Standing("Step" + std::to_string(k), Kind::Step, x, 14.5f,
                               Vector3(tread, rise * static_cast<float>(k), 5), kParkFloor, kConcrete));
    }
}
