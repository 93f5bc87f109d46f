/*
 * Turns triangles and boxes into Detour tile data, cut into a grid of square tiles that a few
 * threads build side by side. Areas, slopes and footprints are worked out once up front and are
 * constant from then on, so the workers share them without locks. Each worker owns a builder that
 * takes a tile through Recast: solid voxels, walkability filters, open space, erosion, regions,
 * contours, polygons, height detail and last Detour's format. A step that fails or leaves nothing
 * gives an empty tile, which is left out of the result.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "platform/nav/NavMeshArea.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshGeometry.h"

namespace {
// Recast keeps the higher area id where surfaces meet, so plain walkable ground outranks every
// other area (a sidewalk laid on a road reads as sidewalk); "not walkable" is Recast's null area.
unsigned char ToRecastArea(int area) {
    // Walkable is 0 on our side, which is also Recast's null area, so it has to be remapped or
    // plain ground would count as blocked.
    if (area == NavMeshArea::Walkable) return RC_WALKABLE_AREA;
    if (area == NavMeshArea::NotWalkable || area < 0 || area >= NavMeshArea::kCount) return RC_NULL_AREA;
    return static_cast<unsigned char>(area);
}

// Undoes the remapping once the polygons exist; the other ids went through Recast unchanged.
unsigned char FromRecastArea(unsigned char area) {
    return area == RC_WALKABLE_AREA ? NavMeshArea::Walkable : area;
}

// One overloaded deleter for all the Recast objects, so that the many early returns in Build free
// whatever was allocated up to then.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Smallest power of two not below `v`: 9 gives 16, 16 stays 16, and 0 gives 1.
unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Rounds down, so it is exact for the powers of two it is given here: 16 gives 4.
int Log2(unsigned v) {
    int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

// The input made ready once for every tile: Recast's area per triangle and each triangle's
// footprint on the ground plane, to pick a tile's triangles quickly.
struct PreparedInput {
    struct Footprint {
        float minX, minZ, maxX, maxZ;
    };
    // Keeps a reference to the geometry, which must outlive this object.
    PreparedInput(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) : geometry(geometry) {
        rcContext ctx(false);
        const int count = geometry.triangleCount();
        areas.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            areas[static_cast<size_t>(i)] = ToRecastArea(geometry.areas()[static_cast<size_t>(i)]);
        // Runs after the areas are filled in, because it only overwrites: triangles steeper than
        // the limit become null area and still go in as obstacles.
        rcClearUnwalkableTriangles(&ctx, s.agentMaxSlope, geometry.vertices().data(), vertexCount(),
                                   geometry.triangles().data(), count, areas.data());
        // A box's top is walkable when its most upright face is within the slope limit.
        const float upright = std::cos(s.agentMaxSlope * 3.14159265f / 180.0f);
        // Adding up each axis's reach in x and z gives the bounds of a turned box. With half sizes
        // 1 and 1, turned 45 degrees about the vertical, each axis reaches 0.707, so the box spans
        // 1.414 to either side of its centre.
        for (const NavMeshGeometry::Box& b : geometry.boxes()) {
            float up = 0;
            Footprint f{b.center.x, b.center.z, b.center.x, b.center.z};
            for (int i = 0; i < 3; ++i) {
                up = std::max(up, std::abs(b.axis[i].y));
                const float dx = std::abs(b.axis[i].x) * b.half[i], dz = std::abs(b.axis[i].z) * b.half[i];
                f.minX -= dx;
                f.maxX += dx;
                f.minZ -= dz;
                f.maxZ += dz;
            }
            // A box tilted past the limit gets the null area: it still blocks, but nobody stands
            // on it.
            boxAreas.push_back(up >= upright ? ToRecastArea(b.area) : RC_NULL_AREA);
            boxFootprints.push_back(f);
        }
        footprints.resize(static_cast<size_t>(count));
        const float* v = geometry.vertices().data();
        for (int i = 0; i < count; ++i) {
            Footprint& f = footprints[static_cast<size_t>(i)];
            // Starts inside out, so the first corner sets all four sides.
            f = {INFINITY, INFINITY, -INFINITY, -INFINITY};
            for (int k = 0; k < 3; ++k) {
                const float* p = v + geometry.triangles()[static_cast<size_t>(i * 3 + k)] * 3;
                f.minX = std::min(f.minX, p[0]);
                f.minZ = std::min(f.minZ, p[2]);
                f.maxX = std::max(f.maxX, p[0]);
                f.maxZ = std::max(f.maxZ, p[2]);
            }
        }
    }
    int vertexCount() const { return static_cast<int>(geometry.vertices().size() / 3); }

    const NavMeshGeometry& geometry;
    std::vector<unsigned char> areas;
    std::vector<Footprint> footprints;
    std::vector<unsigned char> boxAreas;
    std::vector<Footprint> boxFootprints;
};

// One worker's Recast state; tiles are independent, so workers build them side by side.
class TileBuilder {
public:
    // Converts metres to cells. Height and radius round up and climb rounds down, so rounding
    // never lets the agent through a gap too low or too narrow, or up a step too high. Region
    // sizes are areas and so divide by the cell's area: 4 square metres at 0.3 m cells make 44
    // cells.
    TileBuilder(const PreparedInput& input, const NavMeshBuildSettings& s) : input_(input), s_(s) {
        cfg_.cs = s.cellSize;
        cfg_.ch = s.cellHeight;
        cfg_.walkableSlopeAngle = s.agentMaxSlope;
        cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        cfg_.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        cfg_.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
        cfg_.maxSimplificationError = s.maxSimplificationError;
        cfg_.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
        cfg_.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
        cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        cfg_.tileSize = s.tileSize;
        // Each tile is voxelised with a margin, so erosion and regions at its edge see the
        // neighbouring ground and adjoining tiles agree there. A radius of 0.3 m is 1 cell, which
        // makes the border 4 and the grid 64 + 8 = 72 cells wide.
        cfg_.borderSize = cfg_.walkableRadius + 3;
        cfg_.width = cfg_.height = cfg_.tileSize + cfg_.borderSize * 2;
        cfg_.detailSampleDist = s.detailSampleDistance;
        cfg_.detailSampleMaxError = s.detailSampleMaxError;
    }

    // Empty when the tile holds nothing to walk on.
    std::vector<unsigned char> Build(int tx, int ty, const float* origin, float tileWorld, float maxY) {
        const float border = static_cast<float>(cfg_.borderSize) * cfg_.cs;
        // The bounds include the margin and so overlap the neighbours. With 19.2 m tiles and a 1.2
        // m border, tile 1 runs from 18.0 to 39.6 m past the origin, which is exactly 72 cells of
        // 0.3 m.
        cfg_.bmin[0] = origin[0] + static_cast<float>(tx) * tileWorld - border;
        cfg_.bmin[1] = origin[1];
        cfg_.bmin[2] = origin[2] + static_cast<float>(ty) * tileWorld - border;
        cfg_.bmax[0] = origin[0] + static_cast<float>(tx + 1) * tileWorld + border;
        cfg_.bmax[1] = maxY;
        cfg_.bmax[2] = origin[2] + static_cast<float>(ty + 1) * tileWorld + border;

        RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx_, *solid, cfg_.width, cfg_.height, cfg_.bmin, cfg_.bmax,
                                           cfg_.cs, cfg_.ch))
            return {};
        if (!RasterizeTileTriangles(*solid)) return {};
        // The order matters: this filter makes low obstacles such as kerbs walkable again and
        // would undo the ledge filter if it ran after it. The last one drops spans without
        // headroom for the agent.
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg_.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg_.walkableHeight, *solid);

        RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *solid, *chf))
            return {};
        // The compact field holds all that later steps need, so the voxels can go early and keep
        // each worker's peak memory down.
        solid.reset();
        // Pulls the walkable area back by the radius, so a path may treat the agent as a point and
        // still clear the walls.
        if (!rcErodeWalkableArea(&ctx_, cfg_.walkableRadius, *chf)) return {};
        // The regions grow along this distance field, so it has to be built before them.
        if (!rcBuildDistanceField(&ctx_, *chf)) return {};
        // The border cells are kept out of the regions here, so the finished polygons stop at the
        // tile's own edge although the voxels reach past it.
        if (!rcBuildRegions(&ctx_, *chf, cfg_.borderSize, cfg_.minRegionArea, cfg_.mergeRegionArea))
            return {};

        RecastPtr<rcContourSet> contours(rcAllocContourSet());
        if (!contours ||
            !rcBuildContours(&ctx_, *chf, cfg_.maxSimplificationError, cfg_.maxEdgeLen, *contours) ||
            contours->nconts == 0)
            return {};
        RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
        if (!mesh || !rcBuildPolyMesh(&ctx_, *contours, cfg_.maxVertsPerPoly, *mesh) || mesh->npolys == 0)
            return {};
        RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
        // Samples heights from the compact field, which therefore has to live until this point.
        if (!detail || !rcBuildPolyMeshDetail(&ctx_, *mesh, *chf, cfg_.detailSampleDist,
                                              cfg_.detailSampleMaxError, *detail))
            return {};
        return ToDetour(*mesh, *detail, tx, ty);
    }

private:
    // The comparisons are strict, so a footprint that just touches the tile's bounds is kept.
    static bool Outside(const PreparedInput::Footprint& f, const rcConfig& cfg) {
        return f.maxX < cfg.bmin[0] || f.minX > cfg.bmax[0] || f.maxZ < cfg.bmin[2] || f.minZ > cfg.bmax[2];
    }

    // Boxes go in as solid columns, cell by cell, so their insides are never open floor.
    bool RasterizeBoxes(rcHeightfield& solid) {
        const auto& boxes = input_.geometry.boxes();
        bool any = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const PreparedInput::Footprint& f = input_.boxFootprints[i];
            if (Outside(f, cfg_)) continue;
            // The cell range is clamped to the grid, since a box may reach far beyond the tile. An
            // edge 0.5 m past the minimum falls in cell 1 at 0.3 m cells.
            const int x0 = std::max(0, static_cast<int>(std::floor((f.minX - cfg_.bmin[0]) / cfg_.cs)));
            const int x1 =
                std::min(cfg_.width - 1, static_cast<int>(std::floor((f.maxX - cfg_.bmin[0]) / cfg_.cs)));
            const int z0 = std::max(0, static_cast<int>(std::floor((f.minZ - cfg_.bmin[2]) / cfg_.cs)));
            const int z1 =
                std::min(cfg_.height - 1, static_cast<int>(std::floor((f.maxZ - cfg_.bmin[2]) / cfg_.cs)));
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    float lo = 0, hi = 0;
                    if (!CellColumnThrough(boxes[i], x, z, lo, hi)) continue;
                    const float top = static_cast<float>(RC_SPAN_MAX_HEIGHT);
                    // Heights go to whole cells, bottom down and top up. Capping the bottom at
                    // `top - 1` leaves room for `smin + 1`, so even a flat box gets a span one
                    // cell thick and the second clamp's limits never cross.
                    const float smin = std::clamp(std::floor((lo - cfg_.bmin[1]) / cfg_.ch), 0.0f, top - 1);
                    const float smax = std::clamp(std::ceil((hi - cfg_.bmin[1]) / cfg_.ch), smin + 1, top);
                    // Where a new span merges with an old one and their tops lie within the climb
                    // height, Recast keeps the higher area id; this is what lets a sidewalk win
                    // over the road below it.
                    any |=
                        rcAddSpan(&ctx_, solid, x, z, static_cast<unsigned short>(smin),
                                  static_cast<unsigned short>(smax), input_.boxAreas[i], cfg_.walkableClimb);
                }
        }
        return any;
    }

    // Where the box runs through the cell's column: through its centre, or, for an upright box
    // thinner than two cells (a lamp post, a bench, a railing), which turned can fall between the
    // centres, through the cell's point nearest the box's middle, so that every cell such a box
    // overlaps is solid. Wider boxes (slabs, buildings) and tilted ones (ramps) keep to the centres,
    // so they do not grow.
    bool CellColumnThrough(const NavMeshGeometry::Box& b, int x, int z, float& lo, float& hi) const {
        const float x0 = cfg_.bmin[0] + static_cast<float>(x) * cfg_.cs;
        const float z0 = cfg_.bmin[2] + static_cast<float>(z) * cfg_.cs;
        if (ColumnThrough(b, x0 + 0.5f * cfg_.cs, z0 + 0.5f * cfg_.cs, lo, hi)) return true;
        // Thin means a half size under one cell in either ground direction: 0.1 m qualifies at 0.3
        // m cells.
        const bool thin = std::min(b.half[0], b.half[2]) < cfg_.cs;
        if (!thin || std::abs(b.axis[1].y) < 0.999f) return false;
        // Clamping the box's centre to the cell gives the cell's point nearest to it: for a cell
        // from 3.0 to 3.3 and a centre at 3.4 that is 3.3.
        return ColumnThrough(b, std::clamp(b.center.x, x0, x0 + cfg_.cs),
                             std::clamp(b.center.z, z0, z0 + cfg_.cs), lo, hi);
    }

    // Where the vertical line through (x, z) runs inside the box.
    static bool ColumnThrough(const NavMeshGeometry::Box& b, float x, float z, float& lo, float& hi) {
        // Starts with the whole line and cuts it by the box's three pairs of parallel faces; what
        // is left in the end lies inside the box.
        lo = -INFINITY;
        hi = INFINITY;
        for (int i = 0; i < 3; ++i) {
            const Vector3& a = b.axis[i];
            // The point at height y lies `offset + a.y * y` along this axis from the centre, and
            // is between the two faces while that stays within the half size.
            const float offset = a.x * (x - b.center.x) + a.z * (z - b.center.z) - a.y * b.center.y;
            // A level axis puts the line parallel to its faces: it runs between them over its
            // whole length or misses the box. This also avoids dividing by almost zero.
            if (std::abs(a.y) < 1e-6f) {
                if (std::abs(offset) > b.half[i]) return false;
                continue;
            }
            // Solves for the heights where the line meets the two faces. An upright axis, centre
            // height 2 and half size 1 give an offset of -2 and heights 1 and 3; an axis pointing
            // down gives them swapped.
            float t0 = (-b.half[i] - offset) / a.y, t1 = (b.half[i] - offset) / a.y;
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        }
        return lo <= hi;
    }

    bool RasterizeTileTriangles(rcHeightfield& solid) {
        const bool boxes = RasterizeBoxes(solid);
        // Emptied but not freed, so the buffers are reused from tile to tile.
        tileTriangles_.clear();
        tileAreas_.clear();
        const NavMeshGeometry& geometry = input_.geometry;
        const int count = geometry.triangleCount();
        for (int i = 0; i < count; ++i) {
            if (Outside(input_.footprints[static_cast<size_t>(i)], cfg_)) continue;
            // The indices still point into the full vertex array, which is why that array is
            // passed whole below.
            for (int k = 0; k < 3; ++k)
                tileTriangles_.push_back(geometry.triangles()[static_cast<size_t>(i * 3 + k)]);
            tileAreas_.push_back(input_.areas[static_cast<size_t>(i)]);
        }
        // Without triangles, the boxes alone decide whether the tile is worth going on with.
        if (tileAreas_.empty()) return boxes;
        return rcRasterizeTriangles(&ctx_, geometry.vertices().data(), input_.vertexCount(),
                                    tileTriangles_.data(), tileAreas_.data(),
                                    static_cast<int>(tileAreas_.size()), solid, cfg_.walkableClimb) ||
               boxes;
    }

    std::vector<unsigned char> ToDetour(rcPolyMesh& mesh, rcPolyMeshDetail& detail, int tx, int ty) {
        // Recast's polygons index their vertices with 16 bits and use 0xffff to mean none.
        if (mesh.nverts >= 0xffff) return {};
        for (int i = 0; i < mesh.npolys; ++i) {
            // The area has to be turned back before it is used as a shift. Walkable becomes 0 and
            // flag 1, road is 3 and flag 8, so a polygon's flag is its area's bit in an area mask.
            mesh.areas[i] = FromRecastArea(mesh.areas[i]);
            mesh.flags[i] = static_cast<unsigned short>(1u << mesh.areas[i]);
        }
        // Zeroed, which leaves the tile without off-mesh connections. The arrays set below are
        // borrowed from the two meshes and have to live until the data is created.
        dtNavMeshCreateParams p{};
        p.verts = mesh.verts;
        p.vertCount = mesh.nverts;
        p.polys = mesh.polys;
        p.polyAreas = mesh.areas;
        p.polyFlags = mesh.flags;
        p.polyCount = mesh.npolys;
        p.nvp = mesh.nvp;
        p.detailMeshes = detail.meshes;
        p.detailVerts = detail.verts;
        p.detailVertsCount = detail.nverts;
        p.detailTris = detail.tris;
        p.detailTriCount = detail.ntris;
        // Detour wants these in metres, not in the cell counts Recast was given.
        p.walkableHeight = s_.agentHeight;
        p.walkableRadius = s_.agentRadius;
        p.walkableClimb = s_.agentMaxClimb;
        p.tileX = tx;
        p.tileY = ty;
        p.tileLayer = 0;
        rcVcopy(p.bmin, mesh.bmin);
        rcVcopy(p.bmax, mesh.bmax);
        p.cs = cfg_.cs;
        p.ch = cfg_.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&p, &data, &size)) return {};
        // Detour allocated the block, so it is copied out and given back through Detour's own
        // free.
        std::vector<unsigned char> out(data, data + size);
        dtFree(data);
        return out;
    }

    const PreparedInput& input_;
    const NavMeshBuildSettings& s_;
    // False switches off Recast's logging and timers.
    rcContext ctx_{false};
    rcConfig cfg_{};
    std::vector<int> tileTriangles_;
    std::vector<unsigned char> tileAreas_;
};
} // namespace

NavMeshTileSet NavMeshBuilder::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    NavMeshTileSet set;
    if (geometry.empty()) return set;
    const Vector3& lo = geometry.boundsMin();
    const Vector3& hi = geometry.boundsMax();
    const float tileWorld = static_cast<float>(settings.tileSize) * settings.cellSize;
    // At least one tile each way, even when the bounds have no width; 50 m over 19.2 m tiles
    // rounds up to 3.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));
    set.origin[0] = lo.x;
    set.origin[1] = lo.y;
    set.origin[2] = lo.z;
    set.tileWidth = set.tileHeight = tileWorld;
    const unsigned maxTiles = NextPow2(static_cast<unsigned>(tilesX * tilesZ));
    // Poly references have 22 bits for tile and polygon ids together.
    const int tileBits = std::min(Log2(maxTiles), 14);
    // More bits for tiles leave fewer for polygons. Nine tiles round up to 16, which takes 4 bits
    // and leaves 18, or 262144 polygons a tile; at the cap of 14 bits, 256 are left.
    set.maxTiles = 1 << tileBits;
    set.maxPolys = 1 << (22 - tileBits);

    // Tiles are handed out one at a time to a few workers; the results keep the tile order, so the
    // mesh (and its cache file) is the same however many workers ran.
    const PreparedInput input(geometry, settings);
    const int tileCount = tilesX * tilesZ;
    std::vector<std::vector<unsigned char>> built(static_cast<size_t>(tileCount));
    std::atomic<int> next{0};
    // Headroom above the highest surface, so that it too has space for an agent in the voxel grid.
    const float maxY = hi.y + settings.agentHeight;
    auto work = [&] {
        TileBuilder builder(input, settings);
        // The atomic counter gives each index to one worker, which alone writes that slot, so the
        // results need no lock. Tiles count row by row: with 3 across, index 5 is x 2, y 1.
        for (int t = next++; t < tileCount; t = next++)
            built[static_cast<size_t>(t)] =
                builder.Build(t % tilesX, t / tilesX, set.origin, tileWorld, maxY);
    };
    // The hardware count may be reported as 0, which the clamp turns into 1.
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too, and never starts more workers than there
    // are tiles.
    for (int w = 1; w < std::min(workers, tileCount); ++w)
        pool.emplace_back(work);
    work();
    // All workers have to be done before the slots are read, and before the locals they refer to
    // go away.
    for (std::thread& t : pool)
        t.join();
    for (int t = 0; t < tileCount; ++t)
        if (!built[static_cast<size_t>(t)].empty())
            set.tiles.push_back({t % tilesX, t / tilesX, std::move(built[static_cast<size_t>(t)])});
    return set;
}
