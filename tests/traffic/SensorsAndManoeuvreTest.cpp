#include <cmath>
#include <string>

#include "TrafficFixture.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"

namespace {
using DriverSensorTest = TrafficFixture;

struct SensorCase {
    const char* what;
    int ray;
    float distance;
    bool manoeuvre;
    float minWait, maxWait;
};

TEST_F(DriverSensorTest, SensorsReactFromTheirThresholds) {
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
        x += 100;
        AIVehicle* ai = Driver({x, 0, -300});
        RunFrames(1);
        WallOnRay(*ai, c.ray, c.distance);
        RunFrames(1);
        EXPECT_EQ(ai->rearGear(), c.manoeuvre) << c.what;
        if (c.manoeuvre) {
            EXPECT_GE(ai->waitTime(), c.minWait - 0.03f) << c.what;
            EXPECT_LE(ai->waitTime(), c.maxWait) << c.what;
            EXPECT_EQ(ai->AIAccel, 0) << c.what;
        } else {
            EXPECT_FLOAT_EQ(ai->AIAccel, 25.0f / 50) << c.what << ": cruising";
        }
    }
}

TEST_F(DriverSensorTest, ObstacleManoeuvreHonksWaitsBrakesReversesAndClears) {
    AIVehicle* ai = Driver({0, 0, -300});
    auto* horn = ai->gameObject()->AddComponent<AudioSource>();
    horn->clip = AudioClips::Synth("horn");
    horn->playOnAwake = false;
    ai->horn = horn;
    RunFrames(1);
    GameObject* wall = WallOnRay(*ai, 0, 0.4f);
    RunFrames(1);
    ASSERT_TRUE(ai->rearGear());
    EXPECT_TRUE(horn->isPlaying()) << "honks once";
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
    EXPECT_FLOAT_EQ(ai->AIAccel, 25.0f / -100) << "reversing";
    EXPECT_FALSE(ai->AIBrake);
    EXPECT_EQ(ai->waitTime(), 0) << "no second wait while the manoeuvre runs";

    Object::Destroy(wall);
    RunSeconds(0.9);
    EXPECT_TRUE(ai->rearGear()) << "clearing takes a second without hits";
    RunSeconds(0.2);
    EXPECT_FALSE(ai->rearGear());
    EXPECT_EQ(ai->stopTime(), 0);
    EXPECT_FLOAT_EQ(ai->AIAccel, 25.0f / 50);
}

TEST_F(DriverSensorTest, ReversingHoldsWhenSomethingStandsBehind) {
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
TEST_F(DriverSensorTest, AReversingCarBoxedInBacksUpAfterHoldingAWhile) {
    AIVehicle* ai = ReversingDriver();
    BoxBehind();
    RunSeconds(2.5);
    EXPECT_EQ(ai->AIAccel, 0) << "holds";
    RunSeconds(1);
    EXPECT_LT(ai->AIAccel, 0) << "backs up after 3 s";
}

// Reversing mirrors the steering: the target is divided by -40 instead of 60.
TEST_F(DriverSensorTest, ReversingMirrorsTheSteering) {
    AIVehicle* ai = Driver({0, 0, -300});
    ai->nextNode = east;
    ai->steerSpeed = 3; // SmoothStep factor 1: the output is the target at once
    RunFrames(2);
    const float forward = ai->AISteer;
    ASSERT_GT(forward, 0) << "the node lies to the right";
    WallOnRay(*ai, 1, 4);
    RunSeconds(ai->waitTime() + 11);
    ASSERT_GT(ai->stopTime(), 0);
    EXPECT_LT(ai->AISteer, 0);
}

TEST_F(DriverSensorTest, TheHeroWithinFiveUnitsOfTheSensorsStopsTheCar) {
    AIVehicle* ai = Driver({0, 0, -300});
    const Vector3 sensor = ai->raycastPoint->position();
    for (const float d : {4.9f, 5.1f}) {
        hero->transform()->SetPosition(sensor + Vector3(d, 0, 0));
        RunFrames(1);
        EXPECT_EQ(ai->AIBrake, d < 5) << d;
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
TEST_F(DriverSensorTest, ACarFollowingAnotherKeepsItsLane) {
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

// A car that dips its nose (braking, and held so while it stands) looks along the ground with the
// tuning: a barrier lower than its sensors is no obstacle; in its own axes the rays hit it.
TEST_F(DriverSensorTest, LevelSensorsIgnoreTheCarsPitch) {
    for (const bool level : {true, false}) {
        SCOPED_TRACE(level ? "level" : "pitched");
        AIVehicle* ai = Driver({0, 0, -300}, "Vehicle");
        ai->transform()->SetRotation(Quaternion::Euler(4, 0, 0));
        ai->levelSensors = level;
        Vector3 origin, direction;
        ai->SensorRay(1, origin, direction);
        GameObject* barrier = GameObject::Create("Barrier");
        barrier->transform()->SetPosition({0, origin.y - 0.25f, -300 + 6});
        barrier->AddComponent<BoxCollider>()->SetSize({6, 0.4f, 0.3f});
        Physics::SyncTransforms();
        RunFrames(1);
        EXPECT_EQ(ai->rearGear(), !level);
        Object::Destroy(barrier);
        Object::Destroy(ai->gameObject());
        RunFrames(1);
    }
}
} // namespace
