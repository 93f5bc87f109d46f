/*
 * Checks how a computer-driven traffic car senses, waits, brakes, steers, picks its way and is
 * wrecked, by driving one in a small built world and reading its public state afterwards. A
 * typical test gets a car from Driver, puts an obstacle, a person or another car in its way, or
 * sets its nodes by hand, then steps frames so the car's own update reacts. Blows and junction
 * choices are also made by calling the car's methods directly. Table tests keep one world for all
 * their rows, so rows stand apart, clean up after themselves or compare differences.
 */
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TrafficFixture.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"

namespace {
using AIVehicleTest = TrafficFixture;

// Gives -1 when there is no score manager. Callers compare two readings, so points left over from
// earlier rows cancel out.
int Score() {
    return ScoreManager::_instance ? ScoreManager::_instance->score() : -1;
}

// A collider tagged like one of the hero's hit volumes.
Collider* HitVolume(const char* tag) {
    // The volume is never brought into contact with a car. Tests pass it straight to
    // OnTriggerEnter, so its tag tells the car the kind of blow, and the far-off position keeps it
    // out of the sensors' way.
    GameObject* go = GameObject::Create(std::string(tag) + "Volume");
    go->tag = tag;
    go->transform()->SetPosition({900, 0, 900});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    return box;
}

// The lambda builds a fresh fire for every instance. The flame's renderer sits on a child, so a
// test has to look through the children to read its colour.
PrefabRef FirePrefab() {
    return std::make_shared<Prefab>("Fire", [] {
        GameObject* fire = GameObject::Create("Fire");
        GameObject::Create("Flame", fire)
            ->AddComponent<MeshRenderer>(Mesh::Sphere(), Material(Color::yellow()));
        return fire;
    });
}

// ray and distance go to WallOnRay. minWait and maxWait bound the wait that opens the manoeuvre,
// and stay 0 and unread in rows that expect none.
struct SensorCase {
    const char* what;
    int ray;
    float distance;
    bool manoeuvre;
    float minWait, maxWait;
};

// Rows come in pairs on either side of a threshold: 0.4 starts the manoeuvre on the front left ray
// and 0.6 does not, while the centre ray reacts at 4.9 and not at 5.2. The wait also depends on
// the side: 2 to 5 s on the left, 2.5 to 5 s on the right, 5 to 10 s in the centre.
TEST_F(AIVehicleTest, SensorsReactFromTheirThresholds) {
    const SensorCase cases[] = {
        {"front left, very near", 0, 0.4f, true, 2, 5},
        {"front left, not that near", 0, 0.6f, false, 0, 0},
        {"wide left, very near", 3, 0.4f, true, 2, 5},
        {"centre, within half its length", 1, 4.9f, true, 5, 10},
        {"centre, beyond half its length", 1, 5.2f, false, 0, 0},
        {"front right, very near", 2, 0.4f, true, 2.5f, 5},
        {"wide right, very near", 5, 0.45f, true, 2.5f, 5},
        {"front right, not that near", 2, 0.7f, false, 0, 0},
    };
    float x = 0;
    for (const SensorCase& c : cases) {
        // Cars and walls of earlier rows stay in the world, so each row moves 100 m aside to keep
        // them off the new car's rays.
        x += 100;
        AIVehicle* ai = Driver({x, 0, -300});
        RunFrames(1);
        WallOnRay(*ai, c.ray, c.distance);
        RunFrames(1);
        EXPECT_EQ(ai->rearGear(), c.manoeuvre) << c.what;
        if (c.manoeuvre) {
            // The wait counts down from the moment it is set, so the lower bound leaves 0.03 s for
            // time already taken off it.
            EXPECT_GE(ai->waitTime(), c.minWait - 0.03f) << c.what;
            EXPECT_LE(ai->waitTime(), c.maxWait) << c.what;
            EXPECT_EQ(ai->AIAccel, 0) << c.what;
        } else {
            EXPECT_FLOAT_EQ(ai->AIAccel, 25.0f / 50) << c.what << ": cruising";
        }
    }
}

// Follows the whole sequence in order: horn, wait, braked hold, reverse, clear. With a wait of 3
// s, for example, the checks fall at 2.9 s (still waiting), 3.1 s (holding, stopTime about 0.1)
// and 6.1 s (reversing, stopTime stopped at 3).
TEST_F(AIVehicleTest, ObstacleManoeuvreHonksWaitsBrakesReversesAndClears) {
    AIVehicle* ai = Driver({0, 0, -300});
    auto* horn = ai->gameObject()->AddComponent<AudioSource>();
    horn->clip = AudioClips::Synth("horn");
    // With automatic play off, a playing horn can only mean that the car sounded it.
    horn->playOnAwake = false;
    ai->horn = horn;
    RunFrames(1);
    GameObject* wall = WallOnRay(*ai, 0, 0.4f);
    RunFrames(1);
    ASSERT_TRUE(ai->rearGear());
    EXPECT_TRUE(horn->isPlaying()) << "honks once";
    // The length of the wait differs from run to run, so the later steps are timed from the value
    // read here instead of a fixed number.
    const float wait = ai->waitTime();
    ASSERT_GE(wait, 2 - 0.03f);
    RunSeconds(wait - 0.1);
    EXPECT_GT(ai->waitTime(), 0);
    EXPECT_EQ(ai->AIAccel, 0) << "waiting";
    EXPECT_FALSE(ai->AIBrake);
    RunSeconds(0.2);
    EXPECT_EQ(ai->waitTime(), 0);
    EXPECT_TRUE(ai->AIBrake) << "holding";
    EXPECT_GT(ai->stopTime(), 0);
    EXPECT_LT(ai->stopTime(), 3);
    RunSeconds(3);
    EXPECT_EQ(ai->stopTime(), 3);
    // The reverse throttle is 25 / -100 = -0.25, half the strength of the cruising 25 / 50 = 0.5.
    EXPECT_FLOAT_EQ(ai->AIAccel, 25.0f / -100) << "reversing";
    EXPECT_FALSE(ai->AIBrake);
    EXPECT_EQ(ai->waitTime(), 0) << "no second wait while the manoeuvre runs";

    Object::Destroy(wall);
    // 0.9 s and then 1.1 s after the wall goes lie on either side of the one second without hits
    // that ends the manoeuvre. Ending it also puts stopTime back to 0, so a later obstacle starts
    // from the beginning.
    RunSeconds(0.9);
    EXPECT_TRUE(ai->rearGear()) << "clearing takes a second without hits";
    RunSeconds(0.2);
    EXPECT_FALSE(ai->rearGear());
    EXPECT_EQ(ai->stopTime(), 0);
    EXPECT_FLOAT_EQ(ai->AIAccel, 25.0f / 50);
}

// The hold behind is decided afresh while reversing: a box stops the car and sets the brake
// without ending the manoeuvre, and taking the box away lets it go on backwards.
TEST_F(AIVehicleTest, ReversingHoldsWhenSomethingStandsBehind) {
    AIVehicle* ai = ReversingDriver();
    ASSERT_EQ(ai->stopTime(), 3);
    ASSERT_LT(ai->AIAccel, 0) << "reversing with the way behind free";
    GameObject* behind = BoxBehind();
    RunFrames(1);
    EXPECT_EQ(ai->AIAccel, 0);
    EXPECT_TRUE(ai->AIBrake);
    Object::Destroy(behind);
    RunFrames(2);
    EXPECT_LT(ai->AIAccel, 0) << "backs off again once the way is free";
}

// Boxed in nose to tail, a car would hold for ever: after 3 s it nudges back anyway.
TEST_F(AIVehicleTest, AReversingCarBoxedInBacksUpAfterHoldingAWhile) {
    AIVehicle* ai = ReversingDriver();
    BoxBehind();
    // 2.5 s and then 3.5 s in all lie on either side of the 3 s hold.
    RunSeconds(2.5);
    EXPECT_EQ(ai->AIAccel, 0) << "holds";
    RunSeconds(1);
    EXPECT_LT(ai->AIAccel, 0) << "backs up after 3 s";
}

// Standing at a red light with the throttle on is no stall: the car never backs away from it.
TEST_F(AIVehicleTest, ACarAtARedLightNeverBacksOff) {
    AIVehicle* ai = Driver({0, 0, -300});
    auto* node = n2->gameObject()->GetComponent<WaypointNode>();
    // The light binds a car whose myStatue is the opposite of the node's state, here PreviousPoint
    // against NextPoint. With equal values the car would drive through and the test would show
    // nothing.
    node->nodeState = WaypointNode::kNextPoint;
    node->trafficMode = WaypointNode::kStop;
    ai->myStatue = WaypointNode::kPreviousPoint;
    for (int f = 0; f < 300; ++f) {
        // Nodes and speed are set again before every frame, because the car would otherwise move
        // on to its next link and leave the light behind.
        ai->currentNode = n2;
        ai->nextNode = n3;
        ai->vehicleSpeed = 0;
        RunFrames(1);
        ASSERT_TRUE(ai->trafficStop);
        ASSERT_FALSE(ai->rearGear()) << "frame " << f;
    }
}

// A queue: the car at the light holds, the one behind it copies its brake, and the one behind
// that stands in line without honking or backing away, however long the light stays red.
TEST_F(AIVehicleTest, ACarBehindAQueuedCarWaitsInLine) {
    // These cars get no route from Driver. The test sets their flags by hand, so they act as plain
    // props that another car can recognise as an AIVehicle.
    auto queueCar = [](const char* name, float z) {
        GameObject* car = GameObject::Create(name);
        car->transform()->SetPosition({0, 0, z});
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
        return car->AddComponent<AIVehicle>();
    };
    // The sum reads: sensors 2.2 m ahead of the rear car's centre, a gap of 3 m, then half of this
    // car's 4 m length. Its tail is thus 3 m down the centre ray of the car at -300, inside the 5
    // m at which an ordinary obstacle starts the manoeuvre.
    AIVehicle* middle = Driver({0, 0, -300 + 2.2f + 3 + 2});
    middle->gameObject()->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
    // The front car's tail is at -282 and the middle car's sensors are at -290.6, a gap of 8.6 m.
    // That is too far to count as an obstacle, yet near enough for its brake to be copied.
    AIVehicle* front = queueCar("Front", -300 + 20);
    front->trafficStop = true;
    front->AIBrake = true;
    // The middle car must already be queued when the last one arrives. A car standing there for no
    // reason of the road would count as an obstacle, and the last car would start its manoeuvre.
    RunFrames(1);
    ASSERT_TRUE(middle->queued());
    AIVehicle* last = Driver({0, 0, -300});
    for (int f = 0; f < 600; ++f) {
        // Set again before each frame, so the light stays red whatever the front car's own update
        // does to these flags.
        front->trafficStop = true;
        front->AIBrake = true;
        RunFrames(1);
        ASSERT_TRUE(middle->AIBrake) << "frame " << f;
        ASSERT_TRUE(last->AIBrake) << "frame " << f;
        ASSERT_FALSE(last->rearGear()) << "frame " << f;
    }
    EXPECT_TRUE(last->queued());
    EXPECT_TRUE(middle->atRedLight()) << "the queue behind a red light stands at it";
    EXPECT_TRUE(last->atRedLight());
}

// Behind a car that waits out its own obstacle manoeuvre a car waits in line; once that car backs
// up toward it, it backs up too, so the queue lets the car ahead out.
TEST_F(AIVehicleTest, AQueueWaitsBehindACarInItsManoeuvreAndBacksUpWithIt) {
    // Same spacing as in the queue test: the tail ends up 3 m in front of the sensors of the car
    // that joins later.
    AIVehicle* head = Driver({0, 0, -300 + 2.2f + 3 + 2});
    head->gameObject()->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
    RunFrames(1);
    WallOnRay(*head, 0, 0.4f);
    RunFrames(2);
    ASSERT_TRUE(head->rearGear());
    ASSERT_EQ(head->stopTime(), 0) << "the head waits after its horn";
    AIVehicle* ai = Driver({0, 0, -300});
    RunFrames(2);
    EXPECT_TRUE(ai->queued());
    EXPECT_FALSE(ai->rearGear()) << "no horn and no manoeuvre of its own";
    // Runs out the rest of the head's wait and its 3 s hold, with 0.1 s to spare, so the head has
    // just begun to reverse.
    RunSeconds(head->waitTime() + 3.1);
    ASSERT_LT(head->AIAccel, 0) << "the head backs up";
    RunFrames(2);
    EXPECT_TRUE(ai->rearGear());
    // A stopTime of 3 with no wait means the follower skips both the horn's wait and the hold.
    // Going through them would keep the head boxed in.
    EXPECT_EQ(ai->stopTime(), 3) << "straight into its reverse";
    EXPECT_EQ(ai->waitTime(), 0);
}

// A car that stands in the way for no reason of the road is an obstacle: the manoeuvre starts.
TEST_F(AIVehicleTest, ACarStandingInTheWayIsAnObstacle) {
    // The distance is that of the queue tests. The difference lies in the other car, which has
    // neither its brake nor trafficStop set and is not queued, so nothing explains why it stands
    // there.
    AIVehicle* ai = Driver({0, 0, -300});
    GameObject* car = GameObject::Create("Stuck");
    car->transform()->SetPosition({0, 0, -300 + 2.2f + 3 + 2});
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
    car->AddComponent<AIVehicle>();
    RunFrames(2);
    EXPECT_TRUE(ai->rearGear());
    EXPECT_FALSE(ai->queued());
}

// Reversing mirrors the steering: the target is divided by -40 instead of 60.
TEST_F(AIVehicleTest, ReversingMirrorsTheSteering) {
    AIVehicle* ai = Driver({0, 0, -300});
    ai->nextNode = east;
    ai->steerSpeed = 3; // SmoothStep factor 1: the output is the target at once
    RunFrames(2);
    const float forward = ai->AISteer;
    ASSERT_GT(forward, 0) << "the node lies to the right";
    WallOnRay(*ai, 1, 4);
    // A centre obstacle gives a wait of 10 s at most, so 11 s more is enough for stopTime to have
    // started whatever length was drawn.
    RunSeconds(ai->waitTime() + 11);
    ASSERT_GT(ai->stopTime(), 0);
    EXPECT_LT(ai->AISteer, 0);
}

struct QueueCase {
    float relativeYaw;
    bool copies;
};

// 119 degrees gives cos(59.5) = 0.508 and copies, 121 gives 0.492 and does not. The 360 row has a
// dot of -1 for the same heading, so it fails if the absolute value is dropped.
TEST_F(AIVehicleTest, CopiesTheBrakeOfACarStoppedAtARedLightByRelativeTurn) {
    // |dot| of the two rotations: cos(yaw / 2). 120 degrees gives exactly 0.5: no copy.
    const QueueCase cases[] = {{0, true}, {60, true}, {119, true}, {121, false}, {180, false}, {360, true}};
    float x = 0;
    for (const QueueCase& c : cases) {
        x += 100;
        AIVehicle* ai = Driver({x, 0, -300});
        GameObject* ahead = GameObject::Create("Ahead");
        // The near face is 6.9 m from the sensors at yaw 0, beyond the 5 m that would start a
        // manoeuvre. The square footprint keeps the gap much the same at the other angles.
        ahead->transform()->SetPositionAndRotation({x, 0, -300 + 10}, Quaternion::Euler(0, c.relativeYaw, 0));
        ahead->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 1.8f});
        auto* other = ahead->AddComponent<AIVehicle>();
        RunFrames(1);
        other->trafficStop = true;
        other->AIBrake = true;
        RunFrames(1);
        EXPECT_EQ(ai->AIBrake, c.copies) << "relative yaw " << c.relativeYaw;
        // trafficStop stays true here and only the brake is released, which shows that the
        // follower takes over the current brake value on each frame.
        other->AIBrake = false;
        RunFrames(1);
        EXPECT_FALSE(ai->AIBrake) << "copies the value, not a stop";
    }
}

// The distance is measured from the sensor point and not from the car's centre. The hero stands to
// the side, so no ray has to hit him, and the step to 5.1 also shows the brake being released.
TEST_F(AIVehicleTest, TheHeroWithinFiveUnitsOfTheSensorsStopsTheCar) {
    AIVehicle* ai = Driver({0, 0, -300});
    const Vector3 sensor = ai->raycastPoint->position();
    for (const float d : {4.9f, 5.1f}) {
        hero->transform()->SetPosition(sensor + Vector3(d, 0, 0));
        RunFrames(1);
        EXPECT_EQ(ai->AIBrake, d < 5) << d;
    }
}

struct RedLightCase {
    const char* nodeState;
    const char* myStatue;
    int trafficMode;
    bool stops;
};

// A car stops when the node's light is at kStop and its own direction differs from the node's
// state. One car runs through all rows, so the rows that do not stop also prove that trafficStop
// and the brake left by earlier rows are cleared.
TEST_F(AIVehicleTest, StopsAtARedLightOnlyAgainstTheNodesDirection) {
    const RedLightCase cases[] = {
        {WaypointNode::kNextPoint, WaypointNode::kPreviousPoint, WaypointNode::kStop, true},
        {WaypointNode::kPreviousPoint, WaypointNode::kNextPoint, WaypointNode::kStop, true},
        {WaypointNode::kNextPoint, WaypointNode::kNextPoint, WaypointNode::kStop, false},
        {WaypointNode::kPreviousPoint, WaypointNode::kNextPoint, WaypointNode::kGo, false},
    };
    AIVehicle* ai = Driver({0, 0, -300});
    auto* node = n2->gameObject()->GetComponent<WaypointNode>();
    for (const RedLightCase& c : cases) {
        // The links are restored for each row, since the previous frame may have moved the car on
        // to other nodes.
        ai->currentNode = n2;
        ai->nextNode = n3;
        node->nodeState = c.nodeState;
        node->trafficMode = c.trafficMode;
        ai->myStatue = c.myStatue;
        RunFrames(1);
        EXPECT_EQ(ai->trafficStop, c.stops) << c.nodeState << " / " << c.myStatue << " / " << c.trafficMode;
        EXPECT_EQ(ai->AIBrake, c.stops);
        EXPECT_EQ(ai->nextNode.get(), n3) << "and drives on toward the next link";
    }
}

// lo and hi bound the drawn offset. redrawsEveryFrame tells whether repeated calls for the same
// node draw again or keep the first result.
struct LaneCase {
    const char* what;
    bool oneWay;
    float width;
    float lo, hi;
    bool redrawsEveryFrame;
};

TEST_F(AIVehicleTest, LaneOffsetsForTwoWayAndOneWayRoads) {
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
        // No lane is -1 wide, so the first call of each row must draw a new offset instead of
        // keeping the last row's.
        ai->maxWidthDistance = -1;
        std::set<float> seen;
        for (int i = 0; i < 20; ++i) {
            ai->widthDistanceRefrash(node);
            EXPECT_GE(ai->widthDistance, c.lo) << c.what;
            EXPECT_LE(ai->widthDistance, c.hi) << c.what;
            seen.insert(ai->widthDistance);
        }
        // Differing values alone would miss the narrow road, whose offset is 3 on every draw.
        // There maxWidthDistance never matches the width of 2, and that mismatch causes the
        // redraw. At width 5 the two match after the first call, so the offset is kept.
        const bool redrew = seen.size() > 1 || ai->maxWidthDistance != c.width;
        EXPECT_EQ(redrew, c.redrawsEveryFrame) << c.what;
    }
}

struct WayCase {
    const char* what;
    int waysNumber;
    std::vector<const char*> ways; // node names, "" for unset, "back" for the way back
    const char* expected;          // name of the way taken, "J" for the argument unchanged
    LaneDirection wayMove;
};

// The way back is taken only when no other way is set, and with one way or none set the argument
// comes back unchanged. In these rows a name that begins with a number above 1 gives Previous,
// while "1" and a name without a number give Next.
TEST_F(AIVehicleTest, RandomWayAlwaysEnds) {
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
        ai->lastNode = n3;
        ai->wayMove = LaneDirection::Centre;
        j->waysNumber = c.waysNumber;
        // Goes over every slot of the junction and not just the ones the row names, so ways left
        // by the previous row become null.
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
        // "back" stands for n3, whose object is named "3".
        const std::string expected = std::string(c.expected) == "back" ? "3" : c.expected;
        EXPECT_EQ(out->gameObject()->name, expected) << c.what;
        EXPECT_EQ(ai->wayMove, c.wayMove) << c.what;
    }
}

TEST_F(AIVehicleTest, AJunctionThatLeadsToAJunctionChoosesAgainThere) {
    GameObject* second = GameObject::Create("J2");
    second->transform()->SetPosition({0, 0, 120});
    auto* j2 = second->AddComponent<JunctionNode>();
    j2->waysNumber = 2;
    j2->ways = {east, east, nullptr, nullptr};
    auto* j = junction->gameObject()->GetComponent<JunctionNode>();
    // The first way is also the car's lastNode and is ruled out as the way back, which leaves the
    // second junction as the sole choice. Both ways of that junction lead east, so the random draw
    // cannot change the outcome.
    j->ways = {n3, second->transform(), nullptr, nullptr};
    AIVehicle* ai = Driver({0, 0, 55});
    ai->currentNode = n3;
    ai->lastNode = n3;
    ai->nextNode = junction;
    RunFrames(1);
    ASSERT_EQ(ai->currentNode.get(), junction);
    ASSERT_EQ(ai->nextNode.get(), second->transform());
    // The sensors are now at z 117.2, 2.8 m short of the second junction, so the next frame counts
    // it as reached.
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
TEST_F(AIVehicleTest, TheNodeAJunctionSendsTheCarToIsReachedCloseByOrOncePassed) {
    const WayNodeCase cases[] = {
        {"as every node, from afar", 0, 8, true},
        {"still ahead", 4.5f, 8, false},
        {"close by", 4.5f, 4, true},
        {"passed", 4.5f, -6, true},
        {"beyond the reach of every node", 4.5f, 11, false},
    };
    for (const WayNodeCase& c : cases) {
        // Facing east toward the way node "1" at (20, 0, 60); the sensors sit 2.2 m ahead.
        AIVehicle* ai = Driver({20 - c.ahead - 2.2f, 0, 60}, "Vehicle", 90);
        // A value of 0 leaves just the general reach, which takes in a node 8 m ahead. At 4.5 the
        // same node is not yet reached, one 4 m ahead is, and one 6 m behind counts as passed.
        ai->wayNodeDistance = c.wayNodeDistance;
        ai->currentNode = junction;
        ai->lastNode = n3;
        ai->nextNode = east;
        RunFrames(1);
        EXPECT_EQ(ai->currentNode.get() == east, c.reached) << c.what;
        // The rows use the same stretch of road, so the car has to be gone before the next one is
        // placed.
        Object::Destroy(ai->gameObject());
        RunFrames(1);
    }
}

// A person crossing in front makes the car wait: no horn, no manoeuvre, no swerve, and it drives
// on once he has crossed. One who stays in the way past the limit is an obstacle like any other;
// and a car that waits for no one takes a person for an obstacle at once.
TEST_F(AIVehicleTest, ACarWaitsForAPersonCrossingItsPath) {
    // The person is a wall 3 m down the centre ray with its layer changed. At that distance
    // anything else would start the manoeuvre, so the layer, matched against the car's peopleMask,
    // makes the difference.
    auto person = [](const AIVehicle& ai) {
        GameObject* p = WallOnRay(ai, 1, 3);
        p->layer = LayerMask::Pedestrians;
        return p;
    };
    AIVehicle* ai = Driver({0, 0, -300});
    ai->peopleMask = LayerMask::Bit(LayerMask::Pedestrians);
    auto* horn = ai->gameObject()->AddComponent<AudioSource>();
    horn->clip = AudioClips::Synth("horn");
    horn->playOnAwake = false;
    ai->horn = horn;
    ai->gameObject()->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
    RunFrames(1);
    GameObject* walker = person(*ai);
    // This car's sensors are at -304.8 and the waiting car's tail is at -302, so it stands 2.8 m
    // behind and has to decide between queueing and its own manoeuvre.
    AIVehicle* behind = Driver({0, 0, -300 - 7});
    RunSeconds(ai->peopleWaitLimit - 1);
    EXPECT_TRUE(ai->AIBrake);
    EXPECT_EQ(ai->AIAccel, 0);
    EXPECT_TRUE(ai->waitingForPeople());
    EXPECT_FALSE(ai->rearGear()) << "waits, does not back away";
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_LT(std::fabs(ai->AISteer), 0.05f) << "no swerve";
    EXPECT_TRUE(behind->queued()) << "the car behind waits in line";
    EXPECT_FALSE(behind->atRedLight());
    EXPECT_FALSE(behind->rearGear());
    Object::Destroy(walker);
    RunFrames(2);
    EXPECT_FALSE(ai->AIBrake);
    EXPECT_FLOAT_EQ(ai->AIAccel, 25.0f / 50) << "drives on";

    person(*ai);
    RunSeconds(ai->peopleWaitLimit + 0.1);
    EXPECT_TRUE(ai->rearGear()) << "one who stays in the way is an obstacle";
    EXPECT_TRUE(horn->isPlaying());

    // This car's peopleMask is not set, so the same person at the same distance is handled like a
    // wall.
    AIVehicle* heedless = Driver({100, 0, -300});
    RunFrames(1);
    person(*heedless);
    RunFrames(1);
    EXPECT_TRUE(heedless->rearGear()) << "without people to wait for, a person is an obstacle";
}

// One at the car's side, where no sensor looks, stops a slow car too (he would walk into it and
// shove it), not a fast one.
TEST_F(AIVehicleTest, ASlowCarWaitsForAPersonRightBesideIt) {
    for (const float speed : {5.0f, 30.0f}) {
        AIVehicle* ai = Driver({0, 0, -300});
        ai->peopleMask = LayerMask::Bit(LayerMask::Pedestrians);
        // The near side of the box is 1.65 m from the car's centre line and level with its middle,
        // well behind the sensors. Whatever stops the car here is a check of its side and not a
        // ray ahead.
        GameObject* beside = Box("Beside", {1.9f, 0.9f, -300}, {0.5f, 1.8f, 0.5f}, LayerMask::Pedestrians);
        Physics::SyncTransforms();
        ai->vehicleSpeed = speed;
        RunFrames(1);
        EXPECT_EQ(ai->waitingForPeople(), speed < 15) << speed << " km/h";
        EXPECT_EQ(ai->AIBrake, speed < 15) << speed << " km/h";
        Object::Destroy(beside);
        Object::Destroy(ai->gameObject());
        RunFrames(1);
    }
}

struct FollowCase {
    const char* what;
    bool keepLane;
    float yaw; // of the car ahead
    bool swerves;
};

// Behind a car going its way a car keeps its lane; the sensors still steer it round anything else,
// an oncoming car included, and without the tuning round every car.
TEST_F(AIVehicleTest, ACarFollowingAnotherKeepsItsLane) {
    const FollowCase cases[] = {
        {"following, keeping the lane", true, 0, false},
        {"an oncoming car", true, 180, true},
        {"following, without the tuning", false, 0, true},
    };
    float x = 0;
    for (const FollowCase& c : cases) {
        x += 100;
        AIVehicle* ai = Driver({x, 0, -300});
        ai->keepLaneBehindCars = c.keepLane;
        ai->steerSpeed = 3;
        // Straight on toward a node far ahead: any steering is the sensors'.
        ai->currentNode = nullptr;
        // The node lies dead ahead, so following the route needs no steering, and any swerve
        // measured below comes from the sensors.
        ai->nextNode = Node("Far", {x, 0, 200});
        GameObject* ahead = GameObject::Create("Ahead");
        // Its near face 5.5 m down the centre sensor: seen, but not near enough to wait behind.
        ahead->transform()->SetPositionAndRotation({x, 0, -300 + 2.2f + 5.5f + 2},
                                                   Quaternion::Euler(0, c.yaw, 0));
        ahead->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
        ahead->AddComponent<AIVehicle>()->vehicleSpeed = 30;
        Physics::SyncTransforms();
        RunSeconds(1);
        EXPECT_FALSE(ai->rearGear()) << c.what;
        EXPECT_EQ(std::fabs(ai->AISteer) > 0.1f, c.swerves) << c.what << ": steer " << ai->AISteer;
    }
}

// blows are dealt in the order listed. score and wanted are the changes expected over the whole
// row, not totals.
struct HitCase {
    const char* what;
    std::vector<const char*> blows; // "Foot", "Punch", "Sword" or "Shot"
    bool police;
    bool wrecked;
    int score;
    int wanted;
};

// Kicks have one counter, punches and cuts share another, and either wrecks the car at 4; shots
// wreck it at 7. A kick, punch or cut scores 10, or 20 for a kick on a police car, and the wreck
// adds 10, so four kicks give 4 x 10 + 10 = 50, or 4 x 20 + 10 = 90 on a police car. Shots score
// nothing themselves.
TEST_F(AIVehicleTest, DamageThresholdsPerHitKind) {
    const HitCase cases[] = {
        {"three kicks", {"Foot", "Foot", "Foot"}, false, false, 30, 0},
        {"the fourth kick", {"Foot", "Foot", "Foot", "Foot"}, false, true, 50, 0},
        {"punches and kicks count apart",
         {"Punch", "Punch", "Punch", "Foot", "Foot", "Foot"},
         false,
         false,
         60,
         0},
        {"punches and cuts count together", {"Punch", "Sword", "Punch", "Sword"}, false, true, 50, 0},
        {"six shots", {"Shot", "Shot", "Shot", "Shot", "Shot", "Shot"}, false, false, 0, 0},
        {"the seventh shot, whatever the kicks",
         {"Foot", "Foot", "Foot", "Shot", "Shot", "Shot", "Shot", "Shot", "Shot", "Shot"},
         false,
         true,
         40,
         0},
        {"a kick on a police car", {"Foot"}, true, false, 20, 1},
        {"the fourth kick on a police car", {"Foot", "Foot", "Foot", "Foot"}, true, true, 90, 4},
        {"a police car shot to pieces",
         {"Shot", "Shot", "Shot", "Shot", "Shot", "Shot", "Shot"},
         true,
         true,
         10,
         1},
        {"a wreck takes no more",
         {"Foot", "Foot", "Foot", "Foot", "Foot", "Punch", "Shot", "Shot", "Shot", "Shot", "Shot", "Shot",
          "Shot", "Shot"},
         false,
         true,
         50,
         0},
    };
    Collider* foot = HitVolume("Foot");
    Collider* punch = HitVolume("Punch");
    Collider* sword = HitVolume("Sword");
    float x = 0;
    for (const HitCase& c : cases) {
        x += 100;
        AIVehicle* ai = Driver({x, 0, -300}, c.police ? "PoliceCar" : "Vehicle");
        ai->Firpart = ai->firepart = FirePrefab();
        RunFrames(1);
        // Score and wanted level carry over from row to row, so both are read before the blows and
        // compared as differences.
        const int score0 = Score();
        const int wanted0 = UIManager::currentlevel;
        RaycastHit shot;
        shot.point = ai->transform()->position();
        shot.normal = {0, 1, 0};
        for (const std::string blow : c.blows) {
            if (blow == "Shot")
                c.police ? ai->PoliceVehicleDestroy(shot) : ai->VehicleDestroy1(shot);
            else
                ai->OnTriggerEnter(blow == "Foot" ? *foot : blow == "Punch" ? *punch : *sword);
        }
        EXPECT_EQ(ai->wrecked(), c.wrecked) << c.what;
        EXPECT_EQ(Score() - score0, c.score) << c.what;
        EXPECT_EQ(UIManager::currentlevel - wanted0, c.wanted) << c.what;
        // Longer than the 3.5 s after which a wreck is removed, so its fire is gone before the
        // next row and the search after the loop finds none.
        RunSeconds(4);
    }
    EXPECT_EQ(GameObject::Find("Fire(Clone)"), nullptr) << "every fire went out";
}

// The wreck: parts found by name switched off, the box collider off, motion frozen, a fire on the
// car, black 0.8 s later, gone after 3.5 s. A car without those parts is wrecked all the same.
TEST_F(AIVehicleTest, AWreckBurnsBlackensAndGoes) {
    Collider* foot = HitVolume("Foot");
    for (const bool withParts : {true, false}) {
        AIVehicle* ai = Driver({withParts ? 100.0f : 200.0f, 0, -300});
        GameObject* car = ai->gameObject();
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4});
        car->AddComponent<Rigidbody>()->SetMass(1200);
        GameObject* body = GameObject::Create("Body", car);
        auto* paint = body->AddComponent<MeshRenderer>(Mesh::Box(), Material(Color::red()));
        GameObject* lights = nullptr;
        if (withParts) {
            GameObject* model = GameObject::Create("Model", car);
            lights = GameObject::Create("Lights", model);
            GameObject::Create("Glass", model);
        }
        ai->Firpart = FirePrefab();
        // A raw pointer would not show that the car was destroyed. This reference turns false when
        // it is, which the last check relies on.
        Ref<GameObject> alive = car;
        RunFrames(1);
        for (int i = 0; i < 4; ++i)
            ai->OnTriggerEnter(*foot);
        ASSERT_TRUE(ai->wrecked());
        if (lights) {
            EXPECT_FALSE(lights->activeSelf());
        }
        EXPECT_FALSE(car->GetComponent<BoxCollider>()->enabled());
        EXPECT_EQ(car->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
        // The search is by name, which works because the previous pass ran until its wreck and
        // fire were gone.
        GameObject* fire = GameObject::Find("Fire(Clone)");
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(fire->transform()->parent(), car->transform());
        // The checks fall at 0.7 and 0.9 s around the blackening at 0.8 s, then at 3.4 and 3.6 s
        // around the removal at 3.5 s. The red channel is enough to tell: it is 1 in both the red
        // paint and the yellow flames, and 0 in black.
        RunSeconds(0.7);
        EXPECT_EQ(paint->material().color.r, 1);
        RunSeconds(0.2);
        EXPECT_EQ(paint->material().color.r, 0) << "black after 0.8 s";
        EXPECT_EQ(fire->GetComponentInChildren<MeshRenderer>()->material().color.r, 1)
            << "the flames stay flames";
        RunSeconds(2.5);
        EXPECT_TRUE(alive) << "still there at 3.4 s";
        RunSeconds(0.2);
        EXPECT_FALSE(alive);
    }
}

// The kick pushes along the hero's forward in the world, whichever way the car faces.
TEST_F(AIVehicleTest, AKickPushesTheCarAlongTheHerosForward) {
    // The car faces east while the hero faces north, so a push along the car's own axes would show
    // up in x instead of z.
    AIVehicle* ai = Driver({0, 0, -300}, "Vehicle", 90);
    ai->gameObject()->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4});
    auto* body = ai->gameObject()->AddComponent<Rigidbody>();
    body->SetMass(1200);
    body->SetUseGravity(false);
    hero->transform()->SetRotation(Quaternion::Euler(0, 0, 0));
    RunFrames(1);
    ai->OnTriggerEnter(*HitVolume("Foot"));
    RunFrames(1);
    const Vector3 v = body->velocity();
    EXPECT_GT(v.z, 5) << "pushed north, the hero's forward";
    // The allowed sideways drift is 1 percent of the forward speed, so the check holds whatever
    // the strength of the kick.
    EXPECT_NEAR(v.x, 0, 0.01f * v.z);
}

TEST_F(AIVehicleTest, ACarNotDrivenByTheTrafficNeverDrivesButStillTakesDamage) {
    AIVehicle* ai = Driver({0, 0, -300}, "Vehicle", 0, VehicleStatus::EmptyOn);
    // The hero stands right at the sensors, where a car driven by the traffic would brake. An
    // unset brake therefore proves that the frame logic did not run, while the blows below still
    // count because they arrive through OnTriggerEnter.
    hero->transform()->SetPosition(ai->raycastPoint->position());
    RunFrames(5);
    EXPECT_FALSE(ai->AIActive);
    EXPECT_EQ(ai->AIAccel, 0);
    EXPECT_FALSE(ai->AIBrake) << "no frame handler ran, not even the near-hero brake";
    Collider* foot = HitVolume("Foot");
    for (int i = 0; i < 4; ++i)
        ai->OnTriggerEnter(*foot);
    EXPECT_TRUE(ai->wrecked());
}
} // namespace
