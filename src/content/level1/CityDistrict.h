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
    // Inside the sidewalk ring, where the lots and parks go.
    static constexpr float kBlockInner = kBlockSize - 2 * kSidewalkWidth;
    // Four square lots a block, two by two, `kLotGap` apart.
    static constexpr float kLotGap = 2;
    static constexpr float kLotSize = (kBlockInner - kLotGap) * 0.5f;

    // The colours the whole city shares with the district.
    static constexpr Color kSidewalkColor{0.56f, 0.55f, 0.52f};
    static constexpr Color kGrassColor{0.30f, 0.48f, 0.24f};
    static constexpr Color kConcreteColor{0.62f, 0.62f, 0.60f};
    static constexpr Color kFacades[] = {
        {0.76f, 0.68f, 0.55f}, {0.55f, 0.62f, 0.72f}, {0.62f, 0.36f, 0.30f}, {0.70f, 0.70f, 0.66f},
        {0.40f, 0.45f, 0.50f}, {0.80f, 0.75f, 0.62f}, {0.50f, 0.56f, 0.48f}, {0.66f, 0.58f, 0.50f},
    };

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
    // The sidewalk slab that covers a whole block.
    static Piece BlockSlab(std::string name, Vector3 center);
    // From the block's centre to the centre of lot q (0..3: south-west, south-east, north-west,
    // north-east).
    static Vector3 LotOffset(int q);
    // A ramp `width` across whose top face, centred on `topCenter`, climbs `rise` over `run` along z.
    static Piece Ramp(std::string name, Vector3 topCenter, float width, float run, float rise,
                      float thickness, Color color);

private:
    static void AddBuildingBlock(std::vector<Piece>& out, int i, int j);
    static void AddPark(std::vector<Piece>& out);
};
