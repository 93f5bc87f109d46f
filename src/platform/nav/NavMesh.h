#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneService.h"
#include "platform/core/Vector3.h"
#include "platform/nav/NavMeshArea.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshTileSet.h"
#include "platform/nav/NavMeshTriangulation.h"

class Scene;
class NavMeshAgent;
class NavMeshObstacle;
class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

// How a bake went, for the log and the benchmarks.
struct NavMeshBakeReport {
    bool fromCache = false;
    int tiles = 0;
    int polygons = 0;
    double seconds = 0;
    // Why the cache was not used or not written ("" when it was).
    std::string cacheNote;
};

// The scene's navigation mesh and the one crowd that moves all its agents. Built by the scene
// builder from the static colliders (`Bake`), queried through the static calls on the active scene.
class NavMesh : public SceneService {
public:
    NavMesh();
    ~NavMesh() override;

    // Builds the active scene's mesh from its walkable static colliders, or loads it from
    // `cacheFile` when that was built from the same geometry and settings. A stale or damaged
    // cache is rebuilt and written again; "" keeps the mesh in memory only.
    static NavMeshBakeReport Bake(const NavMeshBuildSettings& settings = {},
                                  const std::string& cacheFile = "");

    // The nearest mesh point within `maxDistance` of `point`; false (and an empty hit) when none.
    static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance,
                               int areaMask = NavMeshArea::AllAreas);
    // A point on the walkable mesh, chosen evenly by area with the game's random generator.
    static bool RandomPoint(Vector3& point, int areaMask = NavMeshArea::AllAreas);
    // The walkable surface, computed once per build.
    static const NavMeshTriangulation& CalculateTriangulation();
    // Moves every agent of the active scene one frame: the frame loop's navigation step.
    static void UpdateActive();
    static NavMesh* Active();

    bool built() const { return mesh_ != nullptr; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    dtNavMesh* detourMesh() const { return mesh_.get(); }
    dtNavMeshQuery* query() const { return query_.get(); }
    dtCrowd* crowd();
    const dtQueryFilter& filter() const;
    // The filter of an agent's area mask (costs as the settings give them).
    int FilterFor(int areaMask);

    NavMeshBakeReport BakeScene(const Scene& scene, const NavMeshBuildSettings& settings,
                                const std::string& cacheFile);
    // Replaces the mesh with built tiles; false when Detour refuses them.
    bool Load(const NavMeshTileSet& tiles, const NavMeshBuildSettings& settings);
    void Update(float dt);

    bool Sample(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const;
    bool Random(int areaMask, Vector3& point) const;
    const NavMeshTriangulation& triangulation() const { return triangulation_; }
    // Counts the meshes this scene has had, so whatever derives data from one knows to redo it.
    unsigned revision() const { return revision_; }
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }
    int polygonCount() const;

    // Agent side.
    void Register(NavMeshAgent* agent);
    // Whole-path searches are few a frame, so the planning cost stays bounded however many agents
    // ask at once; without a turn the agent waits in line, first come first served.
    bool TakePlanningTurn();
    void WaitForPlanning(NavMeshAgent* agent);
    // Agents still in line for a whole-path search.
    int waitingToPlan() const { return static_cast<int>(waiting_.size() - waitingHead_); }
    void StopWaiting(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    // What walkers keep clear of.
    void AddObstacle(NavMeshObstacle* obstacle);
    void RemoveObstacle(NavMeshObstacle* obstacle);
    const std::vector<NavMeshObstacle*>& obstacles() const { return obstacles_; }

private:
    struct DetourDeleter {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtCrowd* p) const;
    };
    void Triangulate();
    void ResetCrowd();
    void PlanWaiting();

    NavMeshBuildSettings settings_;
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
    std::unique_ptr<dtCrowd, DetourDeleter> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<int> filterMasks_;
    NavMeshTriangulation triangulation_;
    // Running total of the triangles' areas, for even random points.
    std::vector<float> cumulativeArea_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    unsigned revision_ = 0;
    int plansThisFrame_ = 0;
    std::vector<NavMeshAgent*> waiting_;
    size_t waitingHead_ = 0;
};
