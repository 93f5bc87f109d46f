/*
 * Checks the road network at two levels. The plain graph made from the city layout is tested
 * first, without a scene: its nodes, its reachability and the ways on from each junction. The
 * scene tests then build the road objects from Level1Traffic and check the links between nodes,
 * the traffic lights as frames run, and the first choice of way made by a spawned car. Junction
 * ids serve as indices, and roads keep the order of the layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <queue>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/level1/CarPrefabs.h"
#include "content/level1/CityLayout.h"
#include "content/level1/Level1Traffic.h"
#include "content/level1/RoadGraph.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/JunctionNode.h"
#include "platform/vehicle/TrafficLight.h"
#include "platform/vehicle/WaypointNode.h"
#include "traffic/AIVehicle.h"

namespace {
const CityLayout& City() {
    return CityLayout::Get();
}

// Junctions reachable from `start` along the roads' driving directions (or against them).
std::vector<bool> Reach(const RoadGraph& g, int start, bool backwards) {
    // Road ends index this vector directly, so junction ids must run from 0 to the number of
    // junctions minus one.
    std::vector<bool> seen(g.junctions.size(), false);
    std::queue<int> open;
    open.push(start);
    // Marked when queued, not when taken out, so a junction enters the queue only once even if
    // several roads lead to it.
    seen[static_cast<size_t>(start)] = true;
    while (!open.empty()) {
        const int at = open.front();
        open.pop();
        for (const RoadGraph::Road& r : g.roads) {
            int next = -1;
            // For a road from 3 to 5, a forward search standing at 3 goes on to 5, and a backward
            // search standing at 5 goes to 3.
            if ((backwards ? r.to : r.from) == at) next = backwards ? r.from : r.to;
            // A two-way road can also be driven from its far end, so it is crossed the other way
            // too. A one-way road must not be, or the search would report junctions that no car
            // can reach.
            if (!r.oneWay && (backwards ? r.from : r.to) == at) next = backwards ? r.to : r.from;
            if (next >= 0 && !seen[static_cast<size_t>(next)]) {
                seen[static_cast<size_t>(next)] = true;
                open.push(next);
            }
        }
    }
    return seen;
}

TEST(RoadGraphTest, EveryStreetOfTheLayoutIsARoadOfNodesBetweenItsStopLines) {
    const RoadGraph g = RoadGraph::From(City());
    // The loop below pairs road i of the graph with street i of the layout, so the counts must
    // match before any index is used.
    ASSERT_EQ(g.roads.size(), City().roads.size());
    int oneWay = 0;
    for (size_t i = 0; i < g.roads.size(); ++i) {
        const RoadGraph::Road& r = g.roads[i];
        const CityLayout::Road& street = City().roads[i];
        ASSERT_GE(r.nodes.size(), 2u) << r.name;
        EXPECT_NEAR(Vector3::Distance(r.nodes.front(), street.start), RoadGraph::kStopLine, 1e-3f) << r.name;
        EXPECT_NEAR(Vector3::Distance(r.nodes.back(), street.end), RoadGraph::kStopLine, 1e-3f) << r.name;
        for (size_t k = 1; k < r.nodes.size(); ++k)
            EXPECT_LE(Vector3::Distance(r.nodes[k - 1], r.nodes[k]), RoadGraph::kNodeSpacing + 1e-3f)
                << r.name;
        oneWay += r.oneWay ? 1 : 0;
    }
    // There must be some one-way streets, or the reachability test would prove nothing about them,
    // but fewer than a quarter of all roads. The division drops the remainder: with 50 roads the
    // limit is 12, so at most 11 may be one-way.
    EXPECT_GT(oneWay, 0);
    EXPECT_LT(oneWay, static_cast<int>(g.roads.size()) / 4);
}

// Every crossing can be reached from every other, one-way streets and all: no car is ever trapped.
TEST(RoadGraphTest, EveryCrossingReachesEveryOther) {
    const RoadGraph g = RoadGraph::From(City());
    // Two searches from junction 0 cover every pair: if 0 reaches every junction and every
    // junction reaches 0, then any one reaches any other by way of 0.
    for (const bool backwards : {false, true}) {
        const std::vector<bool> seen = Reach(g, 0, backwards);
        for (size_t j = 0; j < seen.size(); ++j)
            EXPECT_TRUE(seen[j]) << "junction " << g.junctions[j].id
                                 << (backwards ? " cannot reach 0" : " not reached");
    }
}

// A car arriving at a crossing along any road can drive on without turning round: no dead ends, so
// no car has to turn in the width of a street.
TEST(RoadGraphTest, EveryArrivalHasAWayOnOtherThanBack) {
    const RoadGraph g = RoadGraph::From(City());
    for (const RoadGraph::Junction& j : g.junctions)
        for (size_t i = 0; i < g.roads.size(); ++i) {
            const RoadGraph::Road& r = g.roads[i];
            // Skips roads that bring no car here. A road ending at the junction does, and one
            // starting at it does only when it is two-way.
            if (r.to != j.id && (r.from != j.id || r.oneWay)) continue;
            // Going back means taking the same road index, so one way with a different index is
            // enough.
            const bool wayOn = std::any_of(j.ways.begin(), j.ways.end(), [&](const RoadGraph::Way& w) {
                return w.road != static_cast<int>(i);
            });
            EXPECT_TRUE(wayOn) << r.name << " arriving at junction " << j.id;
        }
}

class RoadSceneTest : public EngineFixture {};

TEST_F(RoadSceneTest, JunctionsOfferDecimalNamedWaysAndLightsCycleTheirStopLines) {
    GameObject* roads = Level1Traffic::BuildRoads();
    int lights = 0;
    for (JunctionNode* j : roads->GetComponentsInChildren<JunctionNode>()) {
        EXPECT_GE(j->waysNumber, 2) << j->gameObject()->name << ": a dead end offers its way twice";
        EXPECT_LE(j->waysNumber, JunctionNode::kMaxWays);
        // Ways are numbered from 1 up to and including waysNumber.
        for (int k = 1; k <= j->waysNumber; ++k) {
            const Transform* way = j->way(k);
            ASSERT_NE(way, nullptr) << j->gameObject()->name << " way " << k;
            const std::string& name = way->gameObject()->name;
            EXPECT_TRUE(!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) << name;
            ASSERT_NE(way->gameObject()->GetComponent<WaypointNode>(), nullptr);
        }
        if (auto* light = j->gameObject()->GetComponent<TrafficLight>()) {
            ++lights;
            EXPECT_EQ(light->approaches.size(), 2u);
        }
    }
    EXPECT_GT(lights, 20);
    for (WaypointNode* n : roads->GetComponentsInChildren<WaypointNode>()) {
        EXPECT_TRUE(n->previousNode && n->nextNode)
            << n->transform()->parent()->gameObject()->name << "/" << n->gameObject()->name;
    }

    // One crossing's lights: each approach's stop lines go and stop in turn, never both on green.
    TrafficLight* light = nullptr;
    // The first light with two stop lines on both approaches is kept; the null check stops later
    // matches from replacing it.
    for (TrafficLight* l : roads->GetComponentsInChildren<TrafficLight>())
        if (!light && l->approaches[0].stopLines.size() == 2 && l->approaches[1].stopLines.size() == 2)
            light = l;
    ASSERT_NE(light, nullptr);
    // Without these flags, lights stuck on stop would pass the check that both are never green
    // together.
    bool sawEach[2] = {false, false};
    for (int f = 0; f < 2000; ++f) {
        RunFrames(1);
        // The first stop line stands for its whole approach.
        const bool go0 = light->approaches[0].stopLines[0]->trafficMode == WaypointNode::kGo;
        const bool go1 = light->approaches[1].stopLines[0]->trafficMode == WaypointNode::kGo;
        EXPECT_FALSE(go0 && go1);
        sawEach[0] |= go0;
        sawEach[1] |= go1;
    }
    EXPECT_TRUE(sawEach[0] && sawEach[1]);
}

// A car put on a road's first node facing the crossing behind it reaches that crossing at once: it
// takes any way on but the road it stands on.
TEST_F(RoadSceneTest, ACarSpawnedFacingACrossingNeverTurnsBackThere) {
    GameObject* roads = Level1Traffic::BuildRoads();
    WaypointNode* node = nullptr;
    // Looks for node "1" of a two-way road whose previous node is a junction with at least three
    // ways. Leaving out the road the car stands on still leaves a real choice there, and two-way
    // matters because turning back along a one-way road would not be a candidate anyway.
    for (WaypointNode* n : roads->GetComponentsInChildren<WaypointNode>())
        if (!node && !n->oneWay() && n->gameObject()->name == "1" &&
            n->previousNode->gameObject()->GetComponent<JunctionNode>()->waysNumber >= 3)
            node = n;
    ASSERT_NE(node, nullptr);
    const Vector3 toJunction =
        Vector3::Normalize(node->previousNode->position() - node->transform()->position());
    // The way on is picked at random, so one seed could avoid the road behind by luck; twelve make
    // that unlikely.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        const TrafficSpawner::SpawnPoint at{node, false, node->transform()->position(),
                                            Quaternion::LookRotation(toJunction)};
        GameObject* car = nullptr;
        {
            // Holds back Awake until ConfigureCar has set the car up. The scope must close before
            // the frame runs.
            ConstructionScope scope;
            car = Instantiate(CarPrefabs::Saloon(), at.position, at.rotation);
            Level1Traffic::ConfigureCar(*car, at, 0);
        }
        RunFrames(1);
        const auto* ai = car->GetComponent<AIVehicle>();
        // Shows that the car has already taken the crossing as its current node; otherwise the
        // next check would say nothing about the choice made there.
        ASSERT_EQ(ai->currentNode.get(), node->previousNode.get()) << "seed " << seed;
        EXPECT_NE(ai->nextNode.get(), node->transform()) << "seed " << seed;
        // Destruction takes effect at the end of a frame, so one more is run to clear the spot
        // before the next seed's car is placed on it.
        Object::Destroy(car);
        RunFrames(1);
    }
}
} // namespace
