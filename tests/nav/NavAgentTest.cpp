#include <gtest/gtest.h>
#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NavFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace {
int CrowdSize() {
    dtCrowd* crowd = NavMesh::Active()->crowd();
    dtCrowdAgent* active[64];
    return crowd->getActiveAgents(active, 64);
}
} // namespace

class NavAgentTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        BuildYard();
    }
};

// Round the wall through its gap: pending until the crowd plans, then the distance falls along the
// path (longer than the straight line) and the agent halts within its stopping distance.
TEST_F(NavAgentTest, WalksRoundTheWallAndStopsAtTheStoppingDistance) {
    NavMeshAgent* agent = Agent({-5, 0, -5});
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal(-5, 0, 5);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    RunFrames(2);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_GT(agent->remainingDistance(), Vector3::Distance(agent->transform()->position(), goal) + 5);
    EXPECT_GT(agent->desiredVelocity().magnitude(), 1);

    ASSERT_TRUE(RunUntil(
        [&] { return agent->velocity().magnitude() < 0.05f && agent->remainingDistance() < 1; }, 20));
    const float left = Vector3::Distance(agent->transform()->position(), goal);
    EXPECT_LE(left, 0.5f + 0.1f);
    EXPECT_GT(left, 0.2f);
    EXPECT_LT(agent->desiredVelocity().magnitude(), 0.1f);
    EXPECT_NEAR(agent->transform()->position().y, 0, 0.15f);
}

// More agents asking in one frame than are planned in full at once: the rest wait their turn in the
// crowd's queue and still get whole paths round the wall, none dropped.
TEST_F(NavAgentTest, ARushOfRequestsInOneFrameIsServedInTurn) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i)
        agents.push_back(Agent({-13.0f + 1.2f * static_cast<float>(i), 0, -5}));
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->SetDestination(a->transform()->position() + Vector3(0, 0, 10)));
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::none_of(agents.begin(), agents.end(),
                                [](NavMeshAgent* a) { return a->pathPending(); });
        },
        3));
    for (NavMeshAgent* a : agents) {
        SCOPED_TRACE(a->transform()->position().x);
        EXPECT_TRUE(a->hasPath());
        EXPECT_GT(a->remainingDistance(), 15);
    }
}

TEST_F(NavAgentTest, OffTheMeshRefusesDestinations) {
    NavMeshAgent* floating = Agent({0, 20, 0});
    EXPECT_FALSE(floating->isOnNavMesh());
    EXPECT_FALSE(floating->SetDestination({5, 0, 5}));
    EXPECT_EQ(floating->transform()->position(), Vector3(0, 20, 0));

    // A destination far from any mesh is refused and the path already planned stays.
    NavMeshAgent* walker = Agent({5, 0, -5});
    ASSERT_TRUE(walker->SetDestination({5, 0, 5}));
    EXPECT_FALSE(walker->SetDestination({200, 0, 200}));
    EXPECT_FALSE(walker->SetDestination({-9, 6, -9})); // the tower's roof
    EXPECT_LT(Vector3::Distance(walker->destination(), {5, 0, 5}), 0.1f);
}

// Code that moves the object is followed: a short push slides the agent, a teleport places it anew
// and it carries on to the same destination from there.
TEST_F(NavAgentTest, APositionMovedByCodeIsTakenOver) {
    NavMeshAgent* agent = Agent({8, 0, -10});
    ASSERT_TRUE(agent->SetDestination({8, 0, 10}));
    RunFrames(10);
    agent->transform()->SetPosition({12, 0, -3});
    RunFrames(1);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {12, 0, -3}), 0.3f);
    EXPECT_LT(Vector3::Distance(agent->nextPosition(), agent->transform()->position()), 1e-3f);
    EXPECT_TRUE(RunUntil(
        [&] {
            return Vector3::Distance(agent->transform()->position(), {8, 0, 10}) < 0.3f;
        },
        15));

    // Moved off the mesh: it lets go rather than dragging the object back.
    agent->transform()->SetPosition({0, 30, 0});
    RunFrames(1);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->transform()->position(), Vector3(0, 30, 0));
    // And joins again once it is put back.
    agent->transform()->SetPosition({10, 0, 10});
    RunFrames(1);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavAgentTest, DisabledOrDestroyedAgentsLeaveTheCrowd) {
    NavMeshAgent* a = Agent({5, 0, 5});
    NavMeshAgent* b = Agent({8, 0, 5});
    EXPECT_EQ(CrowdSize(), 2);
    a->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(CrowdSize(), 1);
    EXPECT_FALSE(a->isOnNavMesh());
    a->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(CrowdSize(), 2);
    Object::Destroy(b->gameObject());
    RunFrames(1);
    EXPECT_EQ(CrowdSize(), 1);
    EXPECT_EQ(NavMesh::Active()->agents().size(), 1u);
}

TEST_F(NavAgentTest, StoppedAgentsKeepTheirPathAndWarpDropsIt) {
    NavMeshAgent* agent = Agent({5, 0, -10});
    ASSERT_TRUE(agent->SetDestination({5, 0, 10}));
    RunFrames(20);
    agent->isStopped = true;
    RunFrames(50);
    const Vector3 held = agent->transform()->position();
    RunFrames(10);
    EXPECT_LT(Vector3::Distance(held, agent->transform()->position()), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    EXPECT_TRUE(RunUntil(
        [&] {
            return Vector3::Distance(agent->transform()->position(), {5, 0, 10}) < 0.3f;
        },
        15));

    EXPECT_TRUE(agent->Warp({10, 0, -10}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->transform()->position(), agent->nextPosition());
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {10, 0, -10}), 0.2f);
    EXPECT_FALSE(agent->Warp({100, 0, 100}));
}

// With the position owned elsewhere (root motion, code), the agent follows its object and only steers.
TEST_F(NavAgentTest, WithoutUpdatePositionTheObjectMovesAndTheAgentFollows) {
    NavMeshAgent* agent = Agent({5, 0, -10});
    agent->updatePosition = false;
    const Vector3 start = agent->transform()->position();
    ASSERT_TRUE(agent->SetDestination({5, 0, 10}));
    RunFrames(5);
    EXPECT_EQ(agent->transform()->position(), start);
    EXPECT_GT(agent->desiredVelocity().z, 1);
    for (int i = 0; i < 100; ++i) {
        Transform* t = agent->transform();
        t->SetPosition(t->position() + agent->desiredVelocity() * 0.02f);
        RunFrames(1);
    }
    EXPECT_LT(Vector3::Distance(agent->nextPosition(), agent->transform()->position()), 0.1f);
    EXPECT_GT(agent->transform()->position().z, -5);
}
