// The navigation mesh cache beside the save file. The input is a cache without its closing
// checksum: the harness seals it (and takes the key it carries as the expected one), so the
// fuzzer's mutations reach the structure checks instead of dying at the checksum. What is
// accepted must load into Detour and answer a query without reading outside its buffers.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshHit.h"

namespace {
// The cache's own checksum: 64-bit FNV-1a from its offset basis, over everything before it.
uint64_t Checksum(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Where the key sits: after the 8-byte magic and the 4-byte version.
constexpr size_t kKeyAt = 12;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    uint64_t key = 0;
    if (bytes.size() >= kKeyAt + sizeof key) std::memcpy(&key, bytes.data() + kKeyAt, sizeof key);
    const uint64_t sum = Checksum(bytes);
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    std::string why;
    const auto tiles = NavMeshCache::Parse(bytes, key, &why);
    if (!tiles) return 0;
    NavMesh mesh;
    if (!mesh.Load(*tiles, NavMeshBuildSettings{})) return 0;
    NavMeshHit hit;
    mesh.Sample({tiles->origin[0], tiles->origin[1], tiles->origin[2]}, 50, NavMeshArea::AllAreas, hit);
    return 0;
}
