/*
 * Stores a built tile set in one binary file and reads it back only if it matches the caller's key
 * and holds together. Saving serialises header, tiles and a closing checksum, and swaps the file
 * in through a temporary one. Loading checks size, magic, checksum, version, key and header in
 * turn, then every tile's inner indices, since Detour uses tile data in place and follows them
 * unchecked. Any failure gives no mesh and, if asked for, a reason. Writer and parser must name
 * the same fields in the same order.
 */
#include "platform/nav/NavMeshCache.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/prefs/PlayerPrefs.h"

namespace {
// memcpy of nothing from nowhere is still undefined: an empty array copies nothing.
template <class T> void CopyOut(std::vector<T>& out, const unsigned char* from) {
    if (!out.empty()) std::memcpy(out.data(), from, out.size() * sizeof(T));
}

constexpr char kMagic[8] = {'W', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1;
// A city of a few square kilometres stays far below this; anything larger is not ours.
constexpr size_t kMaxFileBytes = size_t{512} << 20;
// Equals the builder's cap of 14 tile bits, 16384 tiles.
constexpr int kMaxTiles = 1 << 14;

// Mixes in one byte at a time and multiplies, wrapping at 64 bits, so the order of the bytes
// counts as well as their values.
uint64_t Checksum(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

class Writer {
public:
    // Copies the value's raw bytes, so it suits plain types only and the file keeps this machine's
    // byte order. Callers cast to fixed-width integers to pin the layout.
    template <class T> void Put(const T& v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void Bytes(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
    std::string& str() { return out_; }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    template <class T> bool Get(T& v) {
        // Compares with what is left rather than adding to the position, so a huge size cannot
        // wrap around. A failed read moves nothing.
        if (in_.size() - at_ < sizeof v) return false;
        std::memcpy(&v, in_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool Bytes(std::vector<unsigned char>& out, size_t n) {
        // Checked before the copy, so a wrong length is refused without allocating for it.
        if (in_.size() - at_ < n) return false;
        out.assign(in_.begin() + static_cast<std::ptrdiff_t>(at_),
                   in_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return true;
    }
    size_t left() const { return in_.size() - at_; }

private:
    std::string_view in_;
    size_t at_ = 0;
};

// Returns false so that a check can report and leave in one statement; `why` may be null.
bool Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

bool Finite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Rounds up to a multiple of 4, as Detour pads each section of a tile: 5 becomes 8, 8 stays 8.
size_t Aligned(size_t n) {
    return (n + 3) & ~size_t{3};
}
} // namespace

// Puts the cache beside the preferences file, or gives an empty path when that has none.
// Characters other than letters and digits become underscores: "Old Town" ends up as
// navmesh-Old_Town.bin.
std::string NavMeshCache::PathFor(std::string_view sceneName) {
    const std::string& prefs = PlayerPrefs::filePath();
    if (prefs.empty()) return "";
    std::string file = "navmesh-";
    for (char c : sceneName)
        file += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return (std::filesystem::path(prefs).parent_path() / (file + ".bin")).string();
}

std::string NavMeshCache::Serialize(uint64_t key, const NavMeshTileSet& set) {
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.Put(kVersion);
    w.Put(key);
    for (float f : set.origin)
        w.Put(f);
    w.Put(set.tileWidth);
    w.Put(set.tileHeight);
    w.Put(static_cast<int32_t>(set.maxTiles));
    w.Put(static_cast<int32_t>(set.maxPolys));
    w.Put(static_cast<uint32_t>(set.tiles.size()));
    for (const NavMeshTileSet::Tile& t : set.tiles) {
        w.Put(static_cast<int32_t>(t.x));
        w.Put(static_cast<int32_t>(t.y));
        w.Put(static_cast<uint32_t>(t.data.size()));
        w.Bytes(t.data.data(), t.data.size());
    }
    // Covers everything written so far, magic included, and so has to come last.
    w.Put(Checksum(w.str()));
    return std::move(w.str());
}

std::optional<NavMeshTileSet> NavMeshCache::Parse(std::string_view bytes, uint64_t key, std::string* why) {
    uint64_t sum = 0;
    // The size test also keeps the subtractions below from wrapping.
    if (bytes.size() < sizeof kMagic + sizeof sum || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        Fail(why, "not a navigation mesh cache");
        return std::nullopt;
    }
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    const std::string_view body = bytes.substr(0, bytes.size() - sizeof sum);
    // Checked ahead of version and key, so a damaged file is reported as damaged and not as out of
    // date.
    if (Checksum(body) != sum) {
        Fail(why, "checksum mismatch (damaged file)");
        return std::nullopt;
    }
    Reader r(body.substr(sizeof kMagic));
    uint32_t version = 0, tileCount = 0;
    uint64_t storedKey = 0;
    NavMeshTileSet set;
    int32_t maxTiles = 0, maxPolys = 0;
    if (!r.Get(version) || version != kVersion) {
        Fail(why, "unknown format version");
        return std::nullopt;
    }
    if (!r.Get(storedKey) || storedKey != key) {
        Fail(why, "built from other geometry or settings");
        return std::nullopt;
    }
    const bool header = r.Get(set.origin[0]) && r.Get(set.origin[1]) && r.Get(set.origin[2]) &&
                        r.Get(set.tileWidth) && r.Get(set.tileHeight) && r.Get(maxTiles) && r.Get(maxPolys) &&
                        r.Get(tileCount);
    // Written as `!(x > 0)` so that NaN fails too. The tile count is compared last, once
    // `maxTiles` is known to be in range, and so bounds the resize below.
    if (!header || !Finite(set.origin, 3) || !(set.tileWidth > 0) || !(set.tileHeight > 0) ||
        !std::isfinite(set.tileWidth) || !std::isfinite(set.tileHeight) || maxTiles < 1 ||
        maxTiles > kMaxTiles || maxPolys < 1 || maxPolys > (1 << 22) ||
        tileCount > static_cast<uint32_t>(maxTiles)) {
        Fail(why, "bad mesh header");
        return std::nullopt;
    }
    set.maxTiles = maxTiles;
    set.maxPolys = maxPolys;
    set.tiles.resize(tileCount);
    for (uint32_t i = 0; i < tileCount; ++i) {
        NavMeshTileSet::Tile& t = set.tiles[i];
        int32_t x = 0, y = 0;
        uint32_t size = 0;
        if (!r.Get(x) || !r.Get(y) || !r.Get(size) || !r.Bytes(t.data, size)) {
            Fail(why, "tile " + std::to_string(i) + " cut short");
            return std::nullopt;
        }
        t.x = x;
        t.y = y;
        std::string reason;
        if (!ValidTile(t.data.data(), t.data.size(), maxPolys, &reason)) {
            Fail(why, "tile " + std::to_string(i) + ": " + reason);
            return std::nullopt;
        }
        dtMeshHeader h;
        std::memcpy(&h, t.data.data(), sizeof h);
        // The position is stored twice, in our entry and in Detour's own header, and the two have
        // to agree.
        if (h.x != x || h.y != y) {
            Fail(why, "tile " + std::to_string(i) + ": placed at another cell than it says");
            return std::nullopt;
        }
    }
    if (r.left() != 0) {
        Fail(why, "trailing bytes after the last tile");
        return std::nullopt;
    }
    return set;
}

// Works from the outside in: header, counts, total size, then each index. Every step relies on the
// ones before it, so the order has to stay.
bool NavMeshCache::ValidTile(const unsigned char* data, size_t size, int maxPolys, std::string* why) {
    dtMeshHeader h;
    if (size < sizeof h) return Fail(why, "shorter than its header");
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return Fail(why, "not Detour tile data");
    // Bounds each count so that the size products below stay far from overflowing.
    constexpr int kMaxCount = 1 << 20;
    for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                      h.detailTriCount, h.bvNodeCount})
        if (count < 0 || count > kMaxCount) return Fail(why, "count out of range");
    // Mirrors what the builder produces: one layer, no off-mesh connections, one detail mesh per
    // polygon and at most two tree nodes per polygon.
    if (h.layer != 0 || h.polyCount > maxPolys || h.offMeshConCount != 0 || h.offMeshBase != h.polyCount ||
        h.detailMeshCount != h.polyCount || h.bvNodeCount > h.polyCount * 2 || h.vertCount > 0xffff)
        return Fail(why, "inconsistent counts");
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) ||
        !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb))
        return Fail(why, "bad bounds");

    const auto count = [](int n) { return static_cast<size_t>(n); };
    const size_t headerSize = Aligned(sizeof(dtMeshHeader));
    const size_t vertsSize = Aligned(sizeof(float) * 3 * count(h.vertCount));
    const size_t polysSize = Aligned(sizeof(dtPoly) * count(h.polyCount));
    const size_t linksSize = Aligned(sizeof(dtLink) * count(h.maxLinkCount));
    const size_t detailMeshesSize = Aligned(sizeof(dtPolyDetail) * count(h.detailMeshCount));
    const size_t detailVertsSize = Aligned(sizeof(float) * 3 * count(h.detailVertCount));
    const size_t detailTrisSize = Aligned(4 * count(h.detailTriCount));
    const size_t bvSize = Aligned(sizeof(dtBVNode) * count(h.bvNodeCount));
    // Once the sections add up to exactly the given size, the pointer steps below all stay inside
    // the data.
    if (headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize +
            bvSize !=
        size)
        return Fail(why, "size does not match its counts");

    const unsigned char* p = data + headerSize;
    // Sections are copied into typed vectors, since the raw bytes need not be aligned for their
    // types.
    std::vector<float> verts(count(h.vertCount) * 3);
    CopyOut(verts, p);
    if (!Finite(verts.data(), verts.size())) return Fail(why, "bad vertex");
    p += vertsSize;
    std::vector<dtPoly> polys(count(h.polyCount));
    CopyOut(polys, p);
    // The links are skipped without a look: Detour fills them in itself when the tile is added.
    p += polysSize + linksSize;
    std::vector<dtPolyDetail> details(count(h.detailMeshCount));
    CopyOut(details, p);
    p += detailMeshesSize;
    std::vector<float> detailVerts(count(h.detailVertCount) * 3);
    CopyOut(detailVerts, p);
    if (!Finite(detailVerts.data(), detailVerts.size())) return Fail(why, "bad detail vertex");
    p += detailVertsSize;
    const unsigned char* tris = p;
    p += detailTrisSize;
    std::vector<dtBVNode> nodes(count(h.bvNodeCount));
    CopyOut(nodes, p);

    for (size_t i = 0; i < polys.size(); ++i) {
        const dtPoly& poly = polys[i];
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 ||
            poly.vertCount > DT_VERTS_PER_POLYGON)
            return Fail(why, "bad polygon " + std::to_string(i));
        for (int j = 0; j < poly.vertCount; ++j) {
            const unsigned short nei = poly.neis[j];
            if (poly.verts[j] >= h.vertCount) return Fail(why, "polygon vertex out of range");
            // 0 means no neighbour, the external flag marks a side on the tile's border, and other
            // values are a polygon index plus one. With 10 polygons, 10 means polygon 9 and
            // passes, while 11 is refused.
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount)
                return Fail(why, "polygon neighbour out of range");
        }
        const dtPolyDetail& d = details[i];
        // Added as `size_t`, so a large base cannot wrap back into range.
        if (size_t{d.vertBase} + d.vertCount > count(h.detailVertCount) ||
            size_t{d.triBase} + d.triCount > count(h.detailTriCount))
            return Fail(why, "detail mesh out of range");
        for (unsigned k = 0; k < d.triCount; ++k) {
            const unsigned char* t = tris + (size_t{d.triBase} + k) * 4;
            // Corners count the polygon's own vertices first and then its detail vertices: with 4
            // and 2 of them, 0 to 5 are valid. The fourth byte holds edge flags, not an index.
            for (int c = 0; c < 3; ++c)
                if (t[c] >= poly.vertCount + d.vertCount) return Fail(why, "detail triangle out of range");
        }
    }
    // A leaf holds a polygon index; a negative value tells how many nodes to skip when the box is
    // missed.
    for (const dtBVNode& node : nodes)
        if (node.i >= h.polyCount || node.i < -h.bvNodeCount)
            return Fail(why, "bounding volume node out of range");
    return true;
}

std::optional<NavMeshTileSet> NavMeshCache::Load(const std::string& path, uint64_t key, std::string* why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Fail(why, "no cache file");
        return std::nullopt;
    }
    // Tested before the buffer is allocated, as the whole file is read into memory.
    if (size > kMaxFileBytes) {
        Fail(why, "file too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    // A file that did not open or turns out shorter than its reported size fails here.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        Fail(why, "cannot read the file");
        return std::nullopt;
    }
    return Parse(bytes, key, why);
}

bool NavMeshCache::Save(const std::string& path, uint64_t key, const NavMeshTileSet& tiles,
                        std::string* why) {
    const std::string bytes = Serialize(key, tiles);
    const std::string temp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Flushing brings out late write errors while the old cache is still in place.
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
            return Fail(why, "cannot write " + temp);
    }
    std::error_code ec;
    // Readers find either the old file or the complete new one. If the swap fails, the temporary
    // file is removed and the old cache stays.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return Fail(why, "cannot replace " + path);
    }
    return true;
}
