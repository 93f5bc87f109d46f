/*
 * Checks the baked navigation mesh on small scenes made of boxes: first what queries and walking
 * agents get from it, then how it is stored in a cache file and read back. The query tests put up
 * their boxes, bake, and then ask for samples, triangles, random points or a walk. The cache tests
 * bake against a file in a directory of their own and tell a load from a rebuild by the report's
 * fromCache. Boxes and moves have to come before the bake that is meant to see them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "NavFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshGeometry.h"
#include <recastnavigation/DetourNavMesh.h>

class NavMeshTest : public NavFixture {};

TEST_F(NavMeshTest, SamplesFindTheFloorAndAnExplicitMiss) {
    BuildYard();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 1, 5}, hit, 2));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_NEAR(hit.position.x, 5, 0.01f);
    // The roof of a building and the inside of a wall are not walkable; nor is anything far off.
    for (const Vector3& off : {Vector3(-9, 6, -9), Vector3(-3, 2.1f, 0), Vector3(60, 0, 0)}) {
        EXPECT_FALSE(NavMesh::SamplePosition(off, hit, 1)) << off.x << "," << off.y;
        // The same hit still holds the floor sample from above, so a miss has to overwrite its
        // fields rather than leave them alone.
        EXPECT_FALSE(hit.hit);
        EXPECT_TRUE(std::isinf(hit.position.x));
    }
    // This point was found with a range of 2; a negative range must miss even here.
    EXPECT_FALSE(NavMesh::SamplePosition({5, 1, 5}, hit, -1));
}

TEST_F(NavMeshTest, TriangulationAndRandomPointsStayOnTheGround) {
    BuildYard();
    const NavMeshTriangulation& tri = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(tri.indices.empty());
    // Without a bake in between, both calls return a reference to one stored object.
    EXPECT_EQ(&tri, &NavMesh::CalculateTriangulation());
    EXPECT_EQ(tri.indices.size(), tri.areas.size() * 3);
    for (const Vector3& v : tri.vertices)
        EXPECT_LT(v.y, 0.3f);
    Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        Vector3 p;
        ASSERT_TRUE(NavMesh::RandomPoint(p));
        EXPECT_LT(std::abs(p.y), 0.3f);
        // The tower covers -11 to -7 on both axes. Testing 1.5 from its centre instead of 2 leaves
        // half a unit of tolerance at its edges.
        EXPECT_FALSE(std::abs(p.x + 9) < 1.5f && std::abs(p.z + 9) < 1.5f) << "inside the tower";
    }
}

// A road inside a U of sidewalks: from one arm of the U to the other the walk round the U is
// longer than the line across the road, but cheaper, so walkers take it.
TEST_F(NavMeshTest, WalkersPreferSidewalksToRoads) {
    // The road lies open at the south, between x = -9 and 9. Straight across at z = -12 is 24
    // units, 18 of them road; round by the north walk is about 60.
    Box("Road", {0, -0.5f, 0}, {30, 1, 30}, NavMeshArea::Road);
    Box("WestWalk", {-12, 0.05f, 0}, {6, 0.1f, 30});
    Box("NorthWalk", {0, 0.05f, 12}, {18, 0.1f, 6});
    Box("EastWalk", {12, 0.05f, 0}, {6, 0.1f, 30});
    NavMesh::Bake();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-12, 0.1f, 0}, hit, 0.5f));
    EXPECT_EQ(hit.area, NavMeshArea::Walkable);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));
    EXPECT_EQ(hit.area, NavMeshArea::Road);

    NavMeshAgent* agent = Agent({-12, 0.1f, -12});
    ASSERT_TRUE(agent->SetDestination({12, 0.1f, -12}));
    float northmost = -100;
    // The condition runs before each frame, so it also records how far north the agent has come.
    // At speed 3, 40 seconds allow 120 units, twice the long way round.
    EXPECT_TRUE(RunUntil(
        [&] {
            northmost = std::max(northmost, agent->transform()->position().z);
            return !agent->pathPending() && agent->remainingDistance() < 0.3f;
        },
        40));
    // The north walk begins at z = 9, so passing 8 rules out a direct crossing at z = -12.
    EXPECT_GT(northmost, 8);
}

// Gives each test an empty directory named after it, so that no test reads another's cache, and a
// yard left unbaked so that the test's own first bake writes the file.
class NavCacheTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("webcity-nav-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "navmesh-Yard.bin").string();
        Box("Floor", {0, -0.5f, 0}, {30, 1, 30});
        Box("Wall", {-3, 1, 0}, {24, 2, 0.5f}, NavMeshArea::NotWalkable);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        NavFixture::TearDown();
    }
    std::string Bytes() {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next bake reads it.
    void Write(const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(NavCacheTest, SameGeometryLoadsChangedGeometryRebuilds) {
    const NavMeshBakeReport cold = NavMesh::Bake({}, file);
    EXPECT_FALSE(cold.fromCache);
    EXPECT_GT(cold.polygons, 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    const NavMeshBakeReport warm = NavMesh::Bake({}, file);
    EXPECT_TRUE(warm.fromCache);
    EXPECT_EQ(warm.polygons, cold.polygons);

    // Moving the wall changes the geometry, so the file no longer matches. The first bake rebuilds
    // and rewrites it, which is why the second one loads.
    GameObject::Find("Wall")->transform()->SetPosition({3, 1, 0});
    EXPECT_FALSE(NavMesh::Bake({}, file).fromCache);
    EXPECT_TRUE(NavMesh::Bake({}, file).fromCache);
    // The scene is unchanged here; different build settings alone must also force a rebuild.
    NavMeshBuildSettings wider;
    wider.agentRadius = 0.5f;
    EXPECT_FALSE(NavMesh::Bake(wider, file).fromCache);
}

// Every kind of damage is refused with a reason, the mesh is rebuilt and the file written anew.
TEST_F(NavCacheTest, DamagedFilesAreRebuiltNeverTrusted) {
    NavMesh::Bake({}, file);
    const std::string good = Bytes();
    struct Damage {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string flipped = good;
    // XOR with a nonzero mask always changes the byte, whatever it held.
    flipped[flipped.size() / 2] ^= 0x5a;
    const Damage damages[] = {
        {"empty", "", "not a navigation mesh cache"},
        {"cut short", good.substr(0, good.size() / 2), "checksum mismatch (damaged file)"},
        {"one byte flipped", flipped, "checksum mismatch (damaged file)"},
        {"other file", "{\"not\": \"a mesh\"}", "not a navigation mesh cache"},
    };
    for (const Damage& d : damages) {
        Write(d.bytes);
        // Clears earlier messages, since two of the damages share a reason and an old log line
        // would satisfy the check.
        Debug::ClearCapture();
        const NavMeshBakeReport report = NavMesh::Bake({}, file);
        EXPECT_FALSE(report.fromCache) << d.what;
        EXPECT_EQ(report.cacheNote, d.reason) << d.what;
        EXPECT_TRUE(Debug::Logged("navmesh cache " + file + ": " + d.reason + "; rebuilt")) << d.what;
        EXPECT_GT(report.polygons, 0) << d.what;
        // Equal bytes also require that baking the same scene twice gives identical output.
        EXPECT_EQ(Bytes(), good) << d.what;
    }
}

// A file whose checksum is right but whose tile lies about its contents: the structure checks
// catch what the checksum cannot.
TEST_F(NavCacheTest, ForgedTilesAreRefusedBeforeDetourSeesThem) {
    NavMesh::Bake({}, file);
    const NavMeshGeometry geometry = NavMeshGeometry::FromScene(SceneManager::GetActiveScene(), {});
    // Must use the same scene and default settings as the bake above, or Parse would refuse the
    // file for its key.
    const uint64_t key = geometry.Hash({});
    std::string why;
    std::optional<NavMeshTileSet> set = NavMeshCache::Parse(Bytes(), key, &why);
    ASSERT_TRUE(set) << why;
    ASSERT_FALSE(set->tiles.empty());
    struct Forgery {
        const char* what;
        void (*apply)(std::vector<unsigned char>&);
    };
    const Forgery forgeries[] = {
        {"polygon count raised",
         [](std::vector<unsigned char>& d) { reinterpret_cast<dtMeshHeader*>(d.data())->polyCount += 1; }},
        {"vertex index out of range",
         [](std::vector<unsigned char>& d) {
             auto* h = reinterpret_cast<dtMeshHeader*>(d.data());
             // Polygons follow the header and the vertices, three floats each, and both sections
             // are rounded up to a multiple of 4 bytes, as 13 becomes 16.
             auto* polys = reinterpret_cast<dtPoly*>(
                 d.data() + ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) +
                 ((sizeof(float) * 3 * static_cast<size_t>(h->vertCount) + 3) & ~size_t{3}));
             // Valid indices end at vertCount - 1, so this one points past the vertices.
             polys[0].verts[0] = static_cast<unsigned short>(h->vertCount + 5);
         }},
        {"truncated tile", [](std::vector<unsigned char>& d) { d.resize(d.size() - 4); }},
        {"wrong magic",
         [](std::vector<unsigned char>& d) { reinterpret_cast<dtMeshHeader*>(d.data())->magic = 0; }},
    };
    for (const Forgery& f : forgeries) {
        // Starts from a fresh copy so that forgeries do not add up; serializing it again gives the
        // altered tile a matching checksum.
        NavMeshTileSet forged = *set;
        f.apply(forged.tiles[0].data);
        EXPECT_FALSE(NavMeshCache::Parse(NavMeshCache::Serialize(key, forged), key, &why)) << f.what;
        EXPECT_NE(why.find("tile 0"), std::string::npos) << f.what << ": " << why;
    }
    // The bytes are intact here and only the expected key differs.
    EXPECT_FALSE(NavMeshCache::Parse(Bytes(), key + 1, &why));
    EXPECT_EQ(why, "built from other geometry or settings");
}
