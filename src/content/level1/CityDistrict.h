#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

// The first district, the heart of the city: a 3x3 grid of blocks between streets. The eight outer
// blocks hold buildings of several heights; the middle block is a training park with low and high
// obstacles, narrow alleys to wall-run, a ramp and a flight of steps. The rest of the city (ground,
// streets, river, outer blocks) grows round it in CityLayout. Pure data, so it can be checked without
// building the scene.
class CityDistrict {
public:
    enum class Kind {
        Ground,
        Sidewalk,
        Building,
        Obstacle,
        Wall,
        Ramp,
        Step,
        Platform,
        Marking,
        Boundary,
        Lawn,
        Tree,
        Foliage,
        Bridge,
        Railing,
        RiverBed,
        Water,
        Ledge,
        ClimbWall,
        ClimbArea
    };

    struct Piece {
        std::string name;
        Kind kind = Kind::Ground;
        Vector3 center;
        Vector3 size;
        // Degrees about x (ramps tilt).
        float pitch = 0;
        Color color;
        bool solid = true;
        // Degrees about y (climb objects face into their wall).
        float yaw = 0;
        int layer = 0;
        std::string tag = "Untagged";
        bool trigger = false;
        bool visible = true;
        // The collider in the object's own units, for pieces whose scale is not their box (climb
        // objects keep a scale of 1 across and up, so their local coordinates are metres).
        Vector3 colliderCenter;
        Vector3 colliderSize = Vector3::one();
    };

    static constexpr int kBlocks = 3;
    static constexpr float kBlockSize = 40;
    static constexpr float kStreetWidth = 12;
    static constexpr float kSidewalkWidth = 3;
    static constexpr float kSidewalkHeight = 0.1f;
    static constexpr float kPitch = kBlockSize + kStreetWidth;

    // The nine blocks: their sidewalk slabs, buildings and the park.
    static std::vector<Piece> Layout();
    // Centre of block (i, j), i and j in 0..kBlocks-1, on the ground.
    static Vector3 BlockCenter(int i, int j);
    // Where the hero starts: on the street south of the park, facing north into it.
    static Vector3 HeroStart();

    // A box piece; one resting on `floor` with its footprint centred at (x, z).
    static Piece Box(std::string name, Kind kind, Vector3 center, Vector3 size, Color color);
    static Piece Standing(std::string name, Kind kind, float x, float z, Vector3 size, float floor,
                          Color color);

private:
    static void AddBuildingBlock(std::vector<Piece>& out, int i, int j);
    static void AddPark(std::vector<Piece>& out);
};
