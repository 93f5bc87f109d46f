#include <gtest/gtest.h>

#include "NavFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"

// An obstacle of radius 0.3 standing in the yard's open south half, and walkers of radius 0.3: they
// keep 0.6 from its centre.
class NavObstacleTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        BuildYard();
        GameObject* g = GameObject::Create("Obstacle");
        g->transform()->SetPosition({8, 0, -8});
        obstacle = g->AddComponent<NavMeshObstacle>();
    }
    Vector3 centre() const { return obstacle->transform()->position(); }
    // Walks `agent` for `seconds`, keeping the nearest it came to the obstacle's upright axis.
    float NearestWhileWalking(NavMeshAgent* agent, double seconds) {
        float nearest = Mathf::Infinity;
        for (int i = 0; i < static_cast<int>(seconds / clock.frameTime); ++i) {
            RunFrames(1);
            const Vector3 d = agent->transform()->position() - centre();
            nearest = Mathf::Min(nearest, Vector3(d.x, 0, d.z).magnitude());
        }
        return nearest;
    }

    NavMeshObstacle* obstacle = nullptr;
};

// Walkers whose way leads through it walk round it and arrive, from either side and head on;
// lifted above their heads, or switched off, it is not in their way.
TEST_F(NavObstacleTest, WalkersWalkRoundItAndOnUnlessItIsOutOfTheirWay) {
    const struct {
        const char* name;
        float offset;
        float height;
        bool enabled;
        float nearest;
    } rows[] = {
        {"passing left", -0.2f, 0, true, 0.6f}, {"passing right", 0.2f, 0, true, 0.6f},
        {"head on", 0, 0, true, 0.6f},          {"overhead", 0, 2.5f, true, 0},
        {"switched off", 0, 0, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        obstacle->transform()->SetPosition(centre() + Vector3(0, row.height, 0));
        obstacle->SetEnabled(row.enabled);
        NavMeshAgent* agent = Agent({8 + row.offset, 0, -13}, 1.5f);
        const Vector3 goal(8 + row.offset, 0, -3);
        ASSERT_TRUE(agent->SetDestination(goal));
        const float nearest = NearestWhileWalking(agent, 10);
        EXPECT_GE(nearest, row.nearest - 0.01f);
        EXPECT_LE(nearest, row.nearest + 0.05f);
        EXPECT_LT(Vector3::Distance(agent->transform()->position(), goal), 0.2f) << "held up";
    }
}

// Walking into a walker that stands still, it moves the walker aside rather than through it.
TEST_F(NavObstacleTest, WalkingIntoAStandingWalkerMovesItAside) {
    NavMeshAgent* agent = Agent({8, 0, -6});
    for (int i = 0; i < 100; ++i) {
        obstacle->transform()->SetPosition(centre() + Vector3(0, 0, 0.02f));
        RunFrames(1);
    }
    const Vector3 d = agent->transform()->position() - centre();
    EXPECT_GE(Vector3(d.x, 0, d.z).magnitude(), 0.59f);
}

// On its destination it waits at the edge; pinned there, it plans afresh and then steps to a free
// spot close by and gives the path up.
TEST_F(NavObstacleTest, AWalkerWhoseDestinationItStandsOnWaitsThenGivesUp) {
    NavMeshAgent* agent = Agent({8, 0, -13}, 1.5f);
    ASSERT_TRUE(agent->SetDestination(centre()));
    const float nearest = NearestWhileWalking(agent, 6);
    EXPECT_GE(nearest, 0.59f);
    EXPECT_FALSE(agent->hasPath());
    const Vector3 d = agent->transform()->position() - centre();
    EXPECT_LT(Vector3(d.x, 0, d.z).magnitude(), 0.6f + 1.5f + 0.05f) << "stepped far off";
}
