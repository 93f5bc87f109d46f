#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

// The layout of the first district: a 3x3 grid of blocks between streets. The eight outer blocks hold
// buildings of several heights; the middle block is a training park with low and high obstacles,
// narrow alleys to wall-run, a ramp and a flight of steps. Pure data, so it can be checked without
// building the scene.
class CityDistrict {
public:
    enum class Kind { Ground, Sidewalk, Building, Obstacle, Wall, Ramp, Step, Platform, Marking, Boundary };

    struct Piece {
        std::string name;
        Kind kind;
        Vector3 center;
        Vector3 size;
        // Degrees about x (ramps tilt).
        float pitch = 0;
        Color color;
        bool solid = true;
    };

    static constexpr int kBlocks = 3;
    static constexpr float kBlockSize = 40;
    static constexpr float kStreetWidth = 12;
    static constexpr float kSidewalkWidth = 3;
    static constexpr float kSidewalkHeight = 0.1f;
    static constexpr float kPitch = kBlockSize + kStreetWidth;
    // Half the extent of the ground, beyond the outer streets.
    static constexpr float kHalfExtent = kPitch * 1.5f + kStreetWidth * 0.5f + 6;

    static std::vector<Piece> Layout();
    // Centre of block (i, j), i and j in 0..kBlocks-1, on the ground.
    static Vector3 BlockCenter(int i, int j);
    // Where the hero starts: on the street south of the park, facing north into it.
    static Vector3 HeroStart();

private:
    static void AddGround(std::vector<Piece>& out);
    static void AddStreetMarkings(std::vector<Piece>& out);
    static void AddBuildingBlock(std::vector<Piece>& out, int i, int j);
    static void AddPark(std::vector<Piece>& out);
    static void AddBoundary(std::vector<Piece>& out);
};
