#pragma once
#include <cstdint>
#include <vector>

// A built navigation mesh as plain data: the tiled mesh's layout and each tile's Detour data,
// what the builder makes, the cache stores and the mesh service loads.
struct NavMeshTileSet {
    struct Tile {
        int x = 0;
        int y = 0;
        std::vector<unsigned char> data;
    };
    float origin[3] = {0, 0, 0};
    float tileWidth = 0;
    float tileHeight = 0;
    int maxTiles = 0;
    int maxPolys = 0;
    std::vector<Tile> tiles;
};
