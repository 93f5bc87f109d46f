#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/nav/NavMeshTileSet.h"

// The built navigation mesh kept on disk, so a scene whose geometry has not changed loads its mesh
// instead of building it. The file carries the key it was built for (a hash of the input geometry
// and the build settings) and a checksum; anything stale, damaged or malformed is refused with a
// reason and the caller rebuilds. Tile data is checked structure by structure before Detour sees
// it, so a crafted file cannot point Detour outside its buffers.
class NavMeshCache {
public:
    // The cache file of a scene in the folder of the preferences file; "" while the preferences
    // live in memory only (tests, a run without a data folder).
    static std::string PathFor(std::string_view sceneName);

    static std::optional<NavMeshTileSet> Load(const std::string& path, uint64_t key, std::string* why);
    // The loader on bytes already read (the fuzz target calls this).
    static std::optional<NavMeshTileSet> Parse(std::string_view bytes, uint64_t key, std::string* why);
    // Written to a temporary file and renamed over the old one; false with a reason on failure.
    static bool Save(const std::string& path, uint64_t key, const NavMeshTileSet& tiles, std::string* why);
    static std::string Serialize(uint64_t key, const NavMeshTileSet& tiles);

    // Checks one tile's Detour data: sizes, counts and every index it holds.
    static bool ValidTile(const unsigned char* data, size_t size, int maxPolys, std::string* why);
};
