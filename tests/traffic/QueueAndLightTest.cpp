#include <cmath>
#include <string>

#include "TrafficFixture.h"

namespace {
using DriverQueueTest = TrafficFixture;

// Standing at a red light with the throttle on is no stall: the car never backs away from it.
TEST_F(DriverQueueTest, ACarAtARedLightNeverBacksOff) {
    AIVehicle* ai = Driver({0, 0, -300});
    auto* node = n2->gameObject()->GetComponent<WaypointNode>();
    node->nodeState = WaypointNode::kNextPoint;
    node->trafficMode = WaypointNode::kStop;
    ai->myStatue = WaypointNode::kPreviousPoint;
    for (int f = 0; f < 300; ++f) {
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
TEST_F(DriverQueueTest, ACarBehindAQueuedCarWaitsInLine) {
    auto queueCar = [](const char* name, float z) {
        GameObject* car = GameObject::Create(name);
        car->transform()->SetPosition({0, 0, z});
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
        return car->AddComponent<AIVehicle>();
    };
    AIVehicle* middle = Driver({0, 0, -300 + 2.2f + 3 + 2});
    middle->gameObject()->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
    AIVehicle* front = queueCar("Front", -300 + 20);
    front->trafficStop = true;
    front->AIBrake = true;
    RunFrames(1);
    ASSERT_TRUE(middle->queued());
    AIVehicle* last = Driver({0, 0, -300});
    for (int f = 0; f < 600; ++f) {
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
TEST_F(DriverQueueTest, AQueueWaitsBehindACarInItsManoeuvreAndBacksUpWithIt) {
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
    RunSeconds(head->waitTime() + 3.1);
    ASSERT_LT(head->AIAccel, 0) << "the head backs up";
    RunFrames(2);
    EXPECT_TRUE(ai->rearGear());
    EXPECT_EQ(ai->stopTime(), 3) << "straight into its reverse";
    EXPECT_EQ(ai->waitTime(), 0);
}

// The car ahead, let go by its own manoeuvre, takes a moment to move off: the car behind keeps its
// place in line meanwhile, without a horn, and takes it for an obstacle only if it still stands.
TEST_F(DriverQueueTest, ACarKeepsItsPlaceWhileTheCarAheadMovesOff) {
    AIVehicle* head = Driver({0, 0, -300 + 2.2f + 3 + 2});
    head->gameObject()->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
    RunFrames(1);
    GameObject* wall = WallOnRay(*head, 0, 0.4f);
    RunFrames(2);
    ASSERT_TRUE(head->rearGear());
    AIVehicle* ai = Driver({0, 0, -300});
    RunFrames(2);
    ASSERT_TRUE(ai->queued());
    Object::Destroy(wall);
    for (int f = 0; f < 600 && head->rearGear(); ++f)
        RunFrames(1);
    ASSERT_FALSE(head->rearGear()) << "the head's way is clear: its manoeuvre ends";
    for (int f = 0; f < 95; ++f) {
        RunFrames(1);
        ASSERT_TRUE(ai->queued()) << "frame " << f << " after the head was let go";
        ASSERT_FALSE(ai->rearGear());
    }
    RunSeconds(0.2);
    EXPECT_TRUE(ai->rearGear()) << "still standing 2 s on, the head is an obstacle";
}

// A car that stands in the way for no reason of the road is an obstacle: the manoeuvre starts.
TEST_F(DriverQueueTest, ACarStandingInTheWayIsAnObstacle) {
    AIVehicle* ai = Driver({0, 0, -300});
    GameObject* car = GameObject::Create("Stuck");
    car->transform()->SetPosition({0, 0, -300 + 2.2f + 3 + 2});
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4});
    car->AddComponent<AIVehicle>();
    RunFrames(2);
    EXPECT_TRUE(ai->rearGear());
    EXPECT_FALSE(ai->queued());
}

struct QueueCase {
    float relativeYaw;
    bool copies;
};

TEST_F(DriverQueueTest, CopiesTheBrakeOfACarStoppedAtARedLightByRelativeTurn) {
    // |dot| of the two rotations: cos(yaw / 2). 120 degrees gives exactly 0.5: no copy.
    const QueueCase cases[] = {{0, true}, {60, true}, {119, true}, {121, false}, {180, false}, {360, true}};
    float x = 0;
    for (const QueueCase& c : cases) {
        x += 100;
        AIVehicle* ai = Driver({x, 0, -300});
        GameObject* ahead = GameObject::Create("Ahead");
        ahead->transform()->SetPositionAndRotation({x, 0, -300 + 10}, Quaternion::Euler(0, c.relativeYaw, 0));
        ahead->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 1.8f});
        auto* other = ahead->AddComponent<AIVehicle>();
        RunFrames(1);
        other->trafficStop = true;
        other->AIBrake = true;
        RunFrames(1);
        EXPECT_EQ(ai->AIBrake, c.copies) << "relative yaw " << c.relativeYaw;
        other->AIBrake = false;
        RunFrames(1);
        EXPECT_FALSE(ai->AIBrake) << "copies the value, not a stop";
    }
}

struct RedLightCase {
    const char* nodeState;
    const char* myStatue;
    int trafficMode;
    bool stops;
};

TEST_F(DriverQueueTest, StopsAtARedLightOnlyAgainstTheNodesDirection) {
    const RedLightCase cases[] = {
        {WaypointNode::kNextPoint, WaypointNode::kPreviousPoint, WaypointNode::kStop, true},
        {WaypointNode::kPreviousPoint, WaypointNode::kNextPoint, WaypointNode::kStop, true},
        {WaypointNode::kNextPoint, WaypointNode::kNextPoint, WaypointNode::kStop, false},
        {WaypointNode::kPreviousPoint, WaypointNode::kNextPoint, WaypointNode::kGo, false},
    };
    AIVehicle* ai = Driver({0, 0, -300});
    auto* node = n2->gameObject()->GetComponent<WaypointNode>();
    for (const RedLightCase& c : cases) {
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

} // namespace
