#pragma once
#include <string>
#include <vector>

#include "content/level1/CityDistrict.h"
#include "platform/core/Vector3.h"

// The whole city as tables: blocks, streets with lanes and junctions, sidewalks, the river with its
// bridges and water volumes, parks, and every box the scene builds. The first district keeps its
// place at the centre; the city grows round it. The scene, the navigation mesh and the road graph are
// all made from these tables, so they always agree. Pure data, built once per run.
class CityLayout {
public:
    using Piece = CityDistrict::Piece;
    using Kind = CityDistrict::Kind;

    // Block columns and rows; (0, 0) is the district's park, and the district spans -1..1 both ways.
    static constexpr int kWest = -3;
    static constexpr int kEast = 3;
    static constexpr int kSouth = -3;
    static constexpr int kNorth = 5;
    // The river runs east to west where this row of blocks would be.
    static constexpr int kRiverRow = 3;
    static constexpr float kPitch = CityDistrict::kPitch;
    static constexpr float kBlockSize = CityDistrict::kBlockSize;
    static constexpr float kStreetWidth = CityDistrict::kStreetWidth;
    static constexpr float kLaneWidth = 3;
    static constexpr int kLanesEachWay = 2;
    // Street level is y = 0; the river's water and bed lie below it.
    static constexpr float kWaterSurface = -1.5f;
    static constexpr float kDeepBed = -7;
    static constexpr float kShallowBed = -2.4f;
    // Below this height the hero has fallen out of the world.
    static constexpr float kFloorHeight = -30;

    enum class BlockUse { District, Buildings, Towers, Park };
    struct Block {
        std::string name;
        int i = 0, j = 0;
        // On the ground, in the middle of the block; blocks are kBlockSize square.
        Vector3 center;
        BlockUse use = BlockUse::Buildings;
    };

    // Where streets meet or end. `roads` lists the roads that start or end here (one to four).
    struct Junction {
        int id = 0;
        Vector3 position;
        std::vector<int> roads;
    };

    // One street between two junctions along its centre line, `from` to `to`. Traffic drives on the
    // right: lanes 0..kLanesEachWay-1 run from `from` to `to` on the right of the centre line, the
    // others back. A bridge crosses the river.
    struct Road {
        std::string name;
        int from = 0, to = 0;
        Vector3 start, end;
        int lanesEachWay = kLanesEachWay;
        float laneWidth = kLaneWidth;
        float width = kStreetWidth;
        bool bridge = false;
    };

    // A raised walking surface (block slabs, the river's quays), as an axis-aligned box.
    struct Area {
        std::string name;
        Vector3 center;
        Vector3 size;
    };

    // A body of water: its volume is the "WaterTrigger" trigger (top = surface), its bed solid.
    struct Water {
        std::string name;
        Vector3 center;
        Vector3 size;
        float surface = kWaterSurface;
        // Shallow shelves (bed at kShallowBed) where the hero can stand, and the slipways out.
        std::vector<Area> shallows;
    };

    std::vector<Block> blocks;
    std::vector<Junction> junctions;
    std::vector<Road> roads;
    std::vector<Area> sidewalks;
    std::vector<Area> parks;
    std::vector<Water> water;
    // Everything the scene builds, in the order it builds it.
    std::vector<Piece> pieces;
    // The playable ground, inside the barrier.
    Vector3 min, max;

    static const CityLayout& Get();

    // The nearest point on a street's centre line (bridges included), at street level.
    Vector3 NearestStreetPoint(const Vector3& p) const;
    // Whether a point is inside the barrier and above the floor height.
    bool InWorld(const Vector3& p) const;
    // Centre of block (i, j) on the ground.
    static Vector3 BlockCenter(int i, int j);
    // x of the north-south street line k (0 = westmost) and z of the east-west line l (0 = southmost).
    static float StreetX(int k);
    static float StreetZ(int l);
    static constexpr int kStreetsX = kEast - kWest + 2;
    static constexpr int kStreetsZ = kNorth - kSouth + 2;

private:
    void Build();
    void AddGround();
    void AddBlocks();
    void AddOuterBlock(const Block& b);
    void AddTowerBlock(const Block& b);
    void AddParkBlock(const Block& b);
    void AddBuilding(const std::string& name, float x, float z, Vector3 size, int seed,
                     const int (&toStreet)[2]);
    void AddStreets();
    void AddRiver();
    void AddSlipway(float x, bool northBank, Water& river);
    void AddQuayRailings(const Water& river);
    static Piece Slope(const std::string& name, float x, float width, float z0, float y0, float z1, float y1);
    void AddBarrier();
};
