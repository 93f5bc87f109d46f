/*
 * Holds the walkable mesh of a scene, answers queries on it and drives the agents' shared Detour
 * crowd. A bake gathers geometry, takes tiles from the cache or builds them, and hands them to
 * Load, which replaces mesh, query and triangulation together. The crowd is made later, on first
 * use. Update runs the frame in a fixed order: agents prepare, waiting paths are planned within a
 * budget, the crowd steps, and agents take over the result. The static functions work on the
 * active scene's mesh and cope with there being none.
 */
#include "platform/nav/NavMesh.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshGeometry.h"

namespace {
// Enough for the largest crowds the benchmarks drive; Detour's crowd has a fixed capacity.
constexpr int kMaxAgents = 4096;
constexpr float kMaxAgentRadius = 1.0f;
constexpr int kQueryNodes = 4096;
// Shared by agents that plan at once and those in the waiting queue; Update resets the count.
constexpr int kPlansPerFrame = 2;

float RandomValue() {
    // Detour's random picks want [0, 1).
    return std::min(Random::value(), 0.99999994f);
}

// The area mask doubles as Detour's include flags, so a mask of 5 admits polygons carrying flag 1
// or 4. Masking with AllAreas drops stray high bits, as in a mask of -1.
void ApplyCosts(dtQueryFilter& filter, const NavMeshBuildSettings& s, int areaMask) {
    for (int a = 0; a < NavMeshArea::kCount; ++a)
        filter.setAreaCost(a, s.areaCosts[static_cast<size_t>(a)]);
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & NavMeshArea::AllAreas));
    filter.setExcludeFlags(0);
}
} // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void NavMesh::DetourDeleter::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

// The filter exists from the start, so filter() can be called before anything is baked.
NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

// The scene's objects are gone by now; the agents it still lists are not touched.
NavMesh::~NavMesh() = default;

NavMesh* NavMesh::Active() {
    return SceneManager::GetActiveScene().FindService<NavMesh>();
}

NavMeshBakeReport NavMesh::Bake(const NavMeshBuildSettings& settings, const std::string& cacheFile) {
    Scene& scene = SceneManager::GetActiveScene();
    return scene.Service<NavMesh>().BakeScene(scene, settings, cacheFile);
}

NavMeshBakeReport NavMesh::BakeScene(const Scene& scene, const NavMeshBuildSettings& settings,
                                     const std::string& cacheFile) {
    NavMeshBakeReport report;
    const double start = Clock::Current().Now();
    const NavMeshGeometry geometry = NavMeshGeometry::FromScene(scene, settings);
    // The hash covers geometry and settings, and the same key goes to both Load and Save, which
    // ties a cache file to what it was built from.
    const uint64_t key = geometry.Hash(settings);
    bool loaded = false;
    if (!cacheFile.empty()) {
        std::string why;
        if (std::optional<NavMeshTileSet> cached = NavMeshCache::Load(cacheFile, key, &why)) {
            // Tiles that were read from the file can still be refused here. Load clears the old
            // state before it tries, so the rebuild below starts from nothing.
            loaded = Load(*cached, settings);
            if (!loaded) why = "refused by the navigation library";
        }
        report.fromCache = loaded;
        if (!loaded) {
            report.cacheNote = why;
            // A missing file is the normal first run; anything else is worth a line.
            if (why != "no cache file")
                Debug::LogWarning("navmesh cache " + cacheFile + ": " + why + "; rebuilt");
        }
    }
    if (!loaded) {
        const NavMeshTileSet tiles = NavMeshBuilder::Build(geometry, settings);
        Load(tiles, settings);
        std::string why;
        // A failed save only leaves a note and a warning; the mesh just built stays in use.
        if (!cacheFile.empty() && !NavMeshCache::Save(cacheFile, key, tiles, &why)) {
            report.cacheNote = why;
            Debug::LogWarning("navmesh cache " + cacheFile + ": " + why);
        }
    }
    report.tiles = mesh_ ? mesh_->getMaxTiles() : 0;
    if (mesh_) {
        int used = 0;
        // getMaxTiles is the capacity, so only slots with a header count as tiles. The cast picks
        // the const getTile, as the non-const overload is private in Detour.
        for (int i = 0; i < mesh_->getMaxTiles(); ++i)
            if (const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(i);
                tile && tile->header)
                ++used;
        report.tiles = used;
    }
    report.polygons = polygonCount();
    report.seconds = Clock::Current().Now() - start;
    return report;
}

bool NavMesh::Load(const NavMeshTileSet& set, const NavMeshBuildSettings& settings) {
    settings_ = settings;
    ++revision_;
    // Agents leave while the crowd still exists. Then crowd and query go before the mesh, because
    // both keep pointers into it.
    for (NavMeshAgent* agent : agents_)
        agent->LeaveCrowd();
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    triangulation_ = {};
    cumulativeArea_.clear();
    // An empty set is a success that leaves no mesh; Sample and Random then return false.
    if (set.tiles.empty()) return true;

    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    std::memcpy(params.orig, set.origin, sizeof params.orig);
    params.tileWidth = set.tileWidth;
    params.tileHeight = set.tileHeight;
    params.maxTiles = set.maxTiles;
    params.maxPolys = set.maxPolys;
    if (!mesh || dtStatusFailed(mesh->init(&params))) return false;
    for (const NavMeshTileSet::Tile& tile : set.tiles) {
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.data.size()), DT_ALLOC_PERM));
        std::memcpy(data, tile.data.data(), tile.data.size());
        // With DT_TILE_FREE_DATA the mesh owns the buffer once the tile is added and frees it with
        // dtFree, which is why it comes from dtAlloc. If adding fails, ownership stays here and
        // the buffer is freed by hand.
        if (dtStatusFailed(
                mesh->addTile(data, static_cast<int>(tile.data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return false;
        }
    }
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return false;
    // The members are set only after every step has worked, so a refused set leaves no half-loaded
    // mesh. Moving the pointer does not move the mesh itself, so the query's link to it stays
    // valid.
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    ApplyCosts(*filter_, settings_, NavMeshArea::AllAreas);
    Triangulate();
    return true;
}

int NavMesh::polygonCount() const {
    if (!mesh_) return 0;
    int polys = 0;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) polys += tile->header->polyCount;
    return polys;
}

// Polygons fanned into triangles, welded per tile.
void NavMesh::Triangulate() {
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        // Polygon indices count from the start of their own tile. If 100 vertices are already
        // stored, the tile's vertex 3 becomes 103.
        const int base = static_cast<int>(triangulation_.vertices.size());
        for (int v = 0; v < tile->header->vertCount; ++v) {
            const float* p = &tile->verts[v * 3];
            triangulation_.vertices.emplace_back(p[0], p[1], p[2]);
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // A polygon with five corners gives (0,1,2), (0,2,3) and (0,3,4). Each triangle
            // repeats the polygon's area type, so `areas` has one entry per triangle.
            for (int k = 2; k < poly.vertCount; ++k) {
                triangulation_.indices.insert(
                    triangulation_.indices.end(),
                    {base + poly.verts[0], base + poly.verts[k - 1], base + poly.verts[k]});
                triangulation_.areas.push_back(poly.getArea());
            }
        }
    }
    float total = 0;
    const auto& v = triangulation_.vertices;
    const auto& idx = triangulation_.indices;
    // Stores running totals: triangles of 2, 3 and 5 square metres give 2, 5, 10. Entry t belongs
    // to triangle t, which Random relies on.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3& a = v[static_cast<size_t>(idx[t])];
        total += 0.5f * Vector3::Cross(v[static_cast<size_t>(idx[t + 1])] - a,
                                       v[static_cast<size_t>(idx[t + 2])] - a)
                            .magnitude();
        cumulativeArea_.push_back(total);
    }
}

dtCrowd* NavMesh::crowd() {
    // Load drops the crowd, so the first request after it builds a new one on the new mesh.
    // Without a mesh the result is null.
    if (!crowd_ && mesh_) ResetCrowd();
    return crowd_.get();
}

const dtQueryFilter& NavMesh::filter() const {
    return *filter_;
}

void NavMesh::ResetCrowd() {
    crowd_.reset(dtAllocCrowd());
    // The masks describe the filters of the old crowd, so they must go with it.
    filterMasks_.clear();
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_.get())) {
        crowd_.reset();
        return;
    }
    // Cheap avoidance: a crowd of pedestrians needs to pass, not to dance.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    // Claims slot 0 for all areas, the slot FilterFor falls back on. The crowd is already set
    // here, so the call does not come back into ResetCrowd.
    FilterFor(NavMeshArea::AllAreas);
}

int NavMesh::FilterFor(int areaMask) {
    if (!crowd()) return 0;
    // The position in the list is the slot number: the first new mask after AllAreas gets slot 1,
    // and asking for it again returns 1 without using another slot.
    const auto found = std::find(filterMasks_.begin(), filterMasks_.end(), areaMask);
    if (found != filterMasks_.end()) return static_cast<int>(found - filterMasks_.begin());
    // Detour has a handful of filter slots; masks beyond them share the first.
    if (static_cast<int>(filterMasks_.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    filterMasks_.push_back(areaMask);
    const int slot = static_cast<int>(filterMasks_.size()) - 1;
    ApplyCosts(*crowd_->getEditableFilter(slot), settings_, areaMask);
    return slot;
}

bool NavMesh::Sample(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (!query_ || !(maxDistance >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y) ||
        !std::isfinite(point.z))
        return false;
    // Works on a copy, which keeps the area costs and leaves the shared filter's mask alone.
    dtQueryFilter filter = *filter_;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & NavMeshArea::AllAreas));
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter, &ref, nearest)) || !ref)
        return false;
    const Vector3 at(nearest[0], nearest[1], nearest[2]);
    const float distance = (at - point).magnitude();
    // Detour searches a box, whose corners reach further than the distance asked for. With a limit
    // of 1, a hit 0.8 away on both x and z is 1.13 off and is refused.
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit = {true, at, distance, area};
    return true;
}

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    NavMesh* mesh = Active();
    if (!mesh) {
        hit = NavMeshHit{};
        return false;
    }
    return mesh->Sample(point, maxDistance, areaMask, hit);
}

bool NavMesh::RandomPoint(Vector3& point, int areaMask) {
    NavMesh* mesh = Active();
    return mesh && mesh->Random(areaMask, point);
}

// A triangle drawn by its share of the area, then a point evenly inside it; triangles of areas
// outside the mask are drawn again (a mask that rules out almost everything gives up after a while).
bool NavMesh::Random(int areaMask, Vector3& point) const {
    if (cumulativeArea_.empty() || cumulativeArea_.back() <= 0) return false;
    constexpr int kAttempts = 64;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const float pick = RandomValue() * cumulativeArea_.back();
        // Finds the first total above the pick. With totals 2, 5, 10 a pick of 4 gives triangle 1,
        // which is hit for 3 tenths of the range. A triangle without area adds nothing to the
        // total and is never chosen.
        const size_t t = static_cast<size_t>(
            std::upper_bound(cumulativeArea_.begin(), cumulativeArea_.end(), pick) - cumulativeArea_.begin());
        if (t >= triangulation_.areas.size() || !((areaMask >> triangulation_.areas[t]) & 1)) continue;
        const Vector3& a = triangulation_.vertices[static_cast<size_t>(triangulation_.indices[t * 3])];
        const Vector3& b = triangulation_.vertices[static_cast<size_t>(triangulation_.indices[t * 3 + 1])];
        const Vector3& c = triangulation_.vertices[static_cast<size_t>(triangulation_.indices[t * 3 + 2])];
        float u = RandomValue(), v = RandomValue();
        // Such a pair lies in the other half of the parallelogram, so it is mirrored back: (0.8,
        // 0.6) becomes (0.2, 0.4). The spread stays even and no draw is wasted.
        if (u + v > 1) {
            u = 1 - u;
            v = 1 - v;
        }
        const Vector3 onPoly = a + (b - a) * u + (c - a) * v;
        // The polygon's plane is coarse; the detail mesh has the true height.
        NavMeshHit hit;
        point = Sample(onPoly, 1.0f, areaMask, hit) ? hit.position : onPoly;
        return true;
    }
    return false;
}

const NavMeshTriangulation& NavMesh::CalculateTriangulation() {
    // The function returns a reference, so it needs an empty result that outlives the call. With a
    // mesh, the reference shows new contents after the next Load.
    static const NavMeshTriangulation empty;
    NavMesh* mesh = Active();
    return mesh ? mesh->triangulation_ : empty;
}

void NavMesh::UpdateActive() {
    if (NavMesh* mesh = Active()) mesh->Update(Time::deltaTime());
}

void NavMesh::Register(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavMesh::Unregister(NavMeshAgent* agent) {
    // Must come before the agent leaves the list, since Load only tells listed agents to leave the
    // crowd.
    agent->LeaveCrowd();
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

void NavMesh::AddObstacle(NavMeshObstacle* obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), obstacle) == obstacles_.end())
        obstacles_.push_back(obstacle);
}

void NavMesh::RemoveObstacle(NavMeshObstacle* obstacle) {
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), obstacle), obstacles_.end());
}

// Code that moved an agent's object since the last step is taken over first, then the crowd plans
// and steers everyone at once, then each agent writes back what it owns.
bool NavMesh::TakePlanningTurn() {
    if (plansThisFrame_ >= kPlansPerFrame) return false;
    ++plansThisFrame_;
    return true;
}

void NavMesh::WaitForPlanning(NavMeshAgent* agent) {
    // Reserved once for a full crowd; clearing the queue later keeps the memory.
    if (waiting_.capacity() == 0) waiting_.reserve(kMaxAgents);
    waiting_.push_back(agent);
}

void NavMesh::StopWaiting(NavMeshAgent* agent) {
    // The entry is blanked rather than erased, so the head index and the order of the others hold.
    // PlanWaiting steps over blanks at no cost to the budget.
    std::replace(waiting_.begin() + static_cast<std::ptrdiff_t>(waitingHead_), waiting_.end(), agent,
                 static_cast<NavMeshAgent*>(nullptr));
}

void NavMesh::PlanWaiting() {
    while (waitingHead_ < waiting_.size() && plansThisFrame_ < kPlansPerFrame) {
        // The head moves on before the agent plans, so the entry being served no longer counts as
        // waiting if the agent changes the queue meanwhile.
        NavMeshAgent* agent = waiting_[waitingHead_++];
        if (agent) agent->PlanWaitingPath();
    }
    if (waitingHead_ == waiting_.size()) {
        waiting_.clear();
        waitingHead_ = 0;
    } else if (waitingHead_ > waiting_.size() / 2) {
        // Served entries are cut off only once they pass half the queue: with 10 entries and the
        // head at 6, six go and four stay. This limits both the memory held and how often entries
        // are shifted.
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(waitingHead_));
        waitingHead_ = 0;
    }
}

void NavMesh::Update(float dt) {
    // Reset before the early return, so the budget is fresh each frame even without agents or a
    // mesh.
    plansThisFrame_ = 0;
    if (agents_.empty() || !mesh_) return;
    // Both loops walk `agents_` directly, so the agent hooks must not register or unregister
    // agents.
    for (NavMeshAgent* agent : agents_)
        agent->BeforeCrowdUpdate(*this);
    PlanWaiting();
    // With a dt of 0 the crowd stands still, but both agent hooks and the planning still run.
    if (dt > 0 && crowd()) crowd_->update(dt, nullptr);
    for (NavMeshAgent* agent : agents_)
        agent->AfterCrowdUpdate(*this, dt);
}
