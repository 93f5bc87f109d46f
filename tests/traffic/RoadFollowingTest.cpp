/*
 * Checks how a driver finds its way along the road nodes: the sideways offset it draws for its
 * lane, the way it picks at a junction, and when it takes a node as reached. The first two are
 * tested by calling the driver's methods directly, the rest by setting currentNode, lastNode and
 * nextNode by hand and running a frame. Random draws are handled by checking ranges or by leaving
 * just one possible outcome.
 */
#include <set>
#include <string>
#include <vector>

#include "TrafficFixture.h"

namespace {
using DriverRoadTest = TrafficFixture;

// The offset must stay within lo and hi, both included; only the one-way road allows negative
// ones, on the other side of the centre.
struct LaneCase {
    const char* what;
    bool oneWay;
    float width;
    float lo, hi;
    bool redrawsEveryFrame;
};

TEST_F(DriverRoadTest, LaneOffsetsForTwoWayAndOneWayRoads) {
    const LaneCase cases[] = {
        {"two-way, narrow: always 3", false, 2, 3, 3, true},
        {"two-way", false, 5, 3, 5, false},
        {"two-way, wider than 20", false, 30, 3, 20, true},
        {"one-way", true, 4, -4, 4, false},
    };
    AIVehicle* ai = Driver({0, 0, -300});
    auto* node = n2->gameObject()->GetComponent<WaypointNode>();
    for (const LaneCase& c : cases) {
        ai->oneWay = c.oneWay;
        node->laneWidth = c.width;
        // No road has this width, so the first call of each case has to draw afresh instead of
        // keeping the offset of the case before.
        ai->maxWidthDistance = -1;
        std::set<float> seen;
        for (int i = 0; i < 20; ++i) {
            ai->widthDistanceRefrash(node);
            EXPECT_GE(ai->widthDistance, c.lo) << c.what;
            EXPECT_LE(ai->widthDistance, c.hi) << c.what;
            seen.insert(ai->widthDistance);
        }
        // Different offsets prove a redraw, but a narrow road gives 3 every time. There the stored
        // maximum tells: as long as it differs from the node's width, the next call sees a changed
        // width again. With width 30 it is held at 20 and differs too; with width 5 it matches and
        // the first draw stays.
        const bool redrew = seen.size() > 1 || ai->maxWidthDistance != c.width;
        EXPECT_EQ(redrew, c.redrawsEveryFrame) << c.what;
    }
}

struct WayCase {
    const char* what;
    int waysNumber;
    std::vector<const char*> ways; // node names, "" for unset, "back" for the way back
    const char* expected;          // name of the way taken, "J" for the argument unchanged
    // In these cases a way named 1 or without a number expects Next, and 2, 3, 7 and 12 expect
    // Previous; when the junction itself comes back the value stays at Centre.
    LaneDirection wayMove;
};

TEST_F(DriverRoadTest, RandomWayAlwaysEnds) {
    const WayCase cases[] = {
        {"every way is the way back", 3, {"back", "back", "back"}, "back", LaneDirection::Previous},
        {"unset ways", 3, {"", "7", ""}, "7", LaneDirection::Previous},
        {"more ways than four", 9, {"back", "", "", "1"}, "1", LaneDirection::Next},
        {"a name that is no number", 2, {"back", "north"}, "north", LaneDirection::Next},
        {"a number with more after it", 2, {"back", "2(Clone)"}, "2(Clone)", LaneDirection::Previous},
        {"a number with spaces", 2, {"back", " 12 "}, " 12 ", LaneDirection::Previous},
        {"one way", 1, {"5"}, "J", LaneDirection::Centre},
        {"no way set", 4, {"", "", "", ""}, "J", LaneDirection::Centre},
    };
    auto* j = junction->gameObject()->GetComponent<JunctionNode>();
    AIVehicle* ai = Driver({0, 0, -300});
    RunFrames(1);
    for (const WayCase& c : cases) {
        ai->AIActive = false;
        ai->currentNode = junction;
        // Node 3 is where the car came from, so it is the way back, to be taken only when no other
        // way is set.
        ai->lastNode = n3;
        // Reset each time, so a side left over from the last case cannot pass for the result of
        // this one.
        ai->wayMove = LaneDirection::Centre;
        j->waysNumber = c.waysNumber;
        // Runs over all slots of the junction, not just those the case names, so that ways from an
        // earlier case are cleared. waysNumber may be larger than the slots filled, as in the case
        // with 9.
        for (size_t k = 0; k < j->ways.size(); ++k) {
            const char* name = k < c.ways.size() ? c.ways[k] : "";
            if (std::string(name).empty())
                j->ways[k] = nullptr;
            else if (std::string(name) == "back")
                j->ways[k] = n3;
            else
                j->ways[k] = Node(name, {static_cast<float>(k) * 5, 0, 70});
        }
        Transform* out = ai->RandomWay(junction, c.waysNumber);
        ASSERT_NE(out, nullptr) << c.what;
        const std::string expected = std::string(c.expected) == "back" ? "3" : c.expected;
        EXPECT_EQ(out->gameObject()->name, expected) << c.what;
        EXPECT_EQ(ai->wayMove, c.wayMove) << c.what;
    }
}

TEST_F(DriverRoadTest, AJunctionThatLeadsToAJunctionChoosesAgainThere) {
    GameObject* second = GameObject::Create("J2");
    second->transform()->SetPosition({0, 0, 120});
    auto* j2 = second->AddComponent<JunctionNode>();
    j2->waysNumber = 2;
    // Both ways lead to the same node, so the random choice has one outcome.
    j2->ways = {east, east, nullptr, nullptr};
    auto* j = junction->gameObject()->GetComponent<JunctionNode>();
    // The car comes from node 3, which leaves the second junction as the only way on.
    j->ways = {n3, second->transform(), nullptr, nullptr};
    AIVehicle* ai = Driver({0, 0, 55});
    ai->currentNode = n3;
    ai->lastNode = n3;
    ai->nextNode = junction;
    RunFrames(1);
    ASSERT_EQ(ai->currentNode.get(), junction);
    ASSERT_EQ(ai->nextNode.get(), second->transform());
    // Puts the car 5 m short of the second junction, near enough for the next frame to reach it.
    ai->transform()->SetPosition({0, 0, 115});
    RunFrames(1);
    EXPECT_EQ(ai->currentNode.get(), second->transform());
    EXPECT_EQ(ai->nextNode.get(), east) << "the second junction is handled too";
}

struct WayNodeCase {
    const char* what;
    float wayNodeDistance;
    float ahead; // where the way node lies along the car's forward from its sensors, metres
    bool reached;
};

// Through a turn the node a junction sent the car to counts as reached only close by (or once
// left behind): a car that takes it as reached from afar already steers for the node after it.
TEST_F(DriverRoadTest, TheNodeAJunctionSendsTheCarToIsReachedCloseByOrOncePassed) {
    const WayNodeCase cases[] = {
        {"as every node, from afar", 0, 8, true},
        {"still ahead", 4.5f, 8, false},
        {"close by", 4.5f, 4, true},
        {"passed", 4.5f, -6, true},
        {"beyond the reach of every node", 4.5f, 11, false},
    };
    // With 8 m ahead the car stands at x = 9.8 and its sensors at 12; with -6 the sensors are at
    // 26, already past the node at 20.
    for (const WayNodeCase& c : cases) {
        // Facing east toward the way node "1" at (20, 0, 60); the sensors sit 2.2 m ahead.
        AIVehicle* ai = Driver({20 - c.ahead - 2.2f, 0, 60}, "Vehicle", 90);
        ai->wayNodeDistance = c.wayNodeDistance;
        // The state of a car that the junction has just sent east; the node counts as reached once
        // currentNode moves on to it.
        ai->currentNode = junction;
        ai->lastNode = n3;
        ai->nextNode = east;
        RunFrames(1);
        EXPECT_EQ(ai->currentNode.get() == east, c.reached) << c.what;
        // Removed, with a frame to let it go, since the next car is placed on the same stretch and
        // would otherwise meet it.
        Object::Destroy(ai->gameObject());
        RunFrames(1);
    }
}

} // namespace
