#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "NavFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGizmos.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/render/Camera.h"
#include "platform/ui/DevOverlay.h"

namespace {
struct Line {
    Vector3 from, to, colour;
};

// The yard with the gizmos, a camera over it and the debug lines caught as they are drawn.
class NavGizmosTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        BuildYard();
        GameObject* eye = GameObject::Create("Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0, 20, -20});
        eye->AddComponent<Camera>();
        GameObject::Create("NavMeshGizmos")->AddComponent<NavMeshGizmos>();
        PhysicsDebugDraw::SetSink([this](const Vector3& a, const Vector3& b, const Vector3& c) {
            lines.push_back({a, b, c});
        });
    }
    std::vector<Line> Frame() {
        lines.clear();
        RunFrames(1);
        return lines;
    }
    static bool White(const Line& l) { return l.colour == Vector3(1, 1, 1); }
    std::vector<Line> lines;
};
} // namespace

// Open, the overlay shows every edge of the mesh's triangles once, just above them; closed, nothing.
TEST_F(NavGizmosTest, EveryTriangleEdgeOnceWhileTheOverlayIsOpen) {
    EXPECT_TRUE(Frame().empty());
    DevOverlay::SetVisible(true);
    const std::vector<Line> drawn = Frame();
    const NavMeshTriangulation& t = NavMesh::CalculateTriangulation();
    std::set<std::pair<int, int>> edges;
    for (size_t i = 0; i < t.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const int a = t.indices[i + k], b = t.indices[i + (k + 1) % 3];
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(drawn.size(), edges.size());
    for (const Line& l : drawn) {
        EXPECT_GT(l.from.y, 0.0f);
        EXPECT_LT(l.from.y, 0.3f);
    }
    DevOverlay::SetVisible(false);
    EXPECT_TRUE(Frame().empty());
}

// Beyond the radius round the camera nothing is drawn; a new mesh is drawn as it is now.
TEST_F(NavGizmosTest, OnlyNearTheCameraAndTheLatestMesh) {
    DevOverlay::SetVisible(true);
    const size_t yard = Frame().size();
    Camera::main()->transform()->SetPosition({500, 20, 0});
    EXPECT_TRUE(Frame().empty());
    Camera::main()->transform()->SetPosition({0, 20, -20});
    Box("Crate", {8, 0.5f, -8}, {3, 1, 3}, NavMeshArea::NotWalkable);
    NavMesh::Bake();
    EXPECT_NE(Frame().size(), yard);
}

// An agent's path: a chain of white lines from where it walks through its corners, the first round
// the wall's end rather than through the wall.
TEST_F(NavGizmosTest, AnAgentsPathFromItThroughItsCorners) {
    DevOverlay::SetVisible(true);
    NavMeshAgent* agent = Agent({-8, 0, -5});
    ASSERT_TRUE(agent->SetDestination({-8, 0, 5}));
    RunFrames(2);
    std::vector<Line> path;
    for (const Line& l : Frame())
        if (White(l)) path.push_back(l);
    ASSERT_GE(path.size(), 2u);
    const Vector3 at = agent->nextPosition();
    EXPECT_NEAR(path.front().from.x, at.x, 0.1f);
    EXPECT_NEAR(path.front().from.z, at.z, 0.1f);
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_EQ(path[i].from, path[i - 1].to) << "one chain";
    EXPECT_GT(path.front().to.x, 8.0f) << "round the wall's open end";
}
