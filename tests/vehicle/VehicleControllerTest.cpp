#include <cmath>

#include "CarFixture.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"

namespace {
using VehicleTest = CarFixture;

TEST_F(VehicleTest, StandsOnItsFourWheels) {
    EXPECT_EQ(car->wheelsOnGround(), 4);
    EXPECT_NEAR(position().x, 0, 0.05f);
    EXPECT_NEAR(position().z, 0, 0.05f);
    EXPECT_LT(car->vehicleSpeed, 1);
    EXPECT_GT(position().y, 0.3f) << "the springs hold the body up";
}

TEST_F(VehicleTest, AcceleratesThroughTheGearsThenBrakesToRest) {
    pedals->accel = 1;
    int topGear = 0;
    for (int i = 0; i < 400; ++i) {
        RunFrames(1);
        topGear = std::max(topGear, car->currentGear);
    }
    EXPECT_GT(car->vehicleSpeed, 60) << "km/h after 8 s at full throttle";
    EXPECT_GE(topGear, 3);
    EXPECT_GT(position().z, 60) << "it went forward";
    EXPECT_NEAR(position().x, 0, 1.5f) << "and straight";
    EXPECT_NEAR(pedals->reportedSpeed, car->vehicleSpeed, 1e-3f);
    EXPECT_GT(car->motorRPM, car->idleRPM);

    const float speed = car->forwardSpeed();
    const float from = position().z;
    pedals->accel = 0;
    pedals->brake = true;
    RunSeconds(6);
    EXPECT_LT(car->vehicleSpeed, 0.5f);
    // Locked brakes on dry road stop a car in v^2 / (2 * ~8 m/s^2); allow for the lag of the brakes.
    const float stopping = position().z - from;
    EXPECT_GT(stopping, speed * speed / (2 * 12));
    EXPECT_LT(stopping, speed * speed / (2 * 4) + 5);
    EXPECT_EQ(car->wheelsOnGround(), 4);
}

TEST_F(VehicleTest, FullLockDrivesARightHandCircleOfPlausibleRadius) {
    pedals->accel = 0.35f;
    pedals->steer = 1;
    RunSeconds(6);
    // Sample a second of the turn: radius = speed / yaw rate.
    const float yaw0 = yaw();
    const float speed = std::fabs(car->forwardSpeed());
    RunSeconds(1);
    const float turned = Mathf::DeltaAngle(yaw0, yaw());
    EXPECT_GT(turned, 10) << "a positive steer turns toward the right";
    const float radius = speed / (turned * Mathf::Deg2Rad);
    // A 2.6 m wheel base at 32 degrees of lock: about 4.2 m without slip, more with it.
    EXPECT_GT(radius, 3.5f);
    EXPECT_LT(radius, 15);
    EXPECT_EQ(car->wheelsOnGround(), 4) << "no roll-over";
}

TEST_F(VehicleTest, ReversesOnlyFromStandingAndBrakesFirst) {
    pedals->accel = 1;
    RunSeconds(3);
    ASSERT_GT(car->forwardSpeed(), 5);
    pedals->accel = -1;
    RunFrames(5);
    EXPECT_GT(car->currentGear, 0) << "still rolling forward: it brakes";
    RunSeconds(6);
    EXPECT_EQ(car->currentGear, -1);
    EXPECT_LT(car->forwardSpeed(), -1) << "now it backs up";
}

// A traffic driver at a red light keeps its throttle with the brake on: the brake wins. Backing up,
// the traffic keeps to walking pace.
TEST_F(VehicleTest, TheBrakeCutsTheEngineAndTheTrafficBacksUpSlowly) {
    pedals->accel = 0.8f;
    pedals->brake = true;
    RunSeconds(3);
    EXPECT_LT(car->vehicleSpeed, 1) << "km/h with the throttle on and the brake held";
    EXPECT_NEAR(position().z, 0, 0.3f);
    pedals->brake = false;
    pedals->accel = -1;
    RunSeconds(6);
    EXPECT_LT(car->forwardSpeed(), -1) << "backs up";
    EXPECT_LE(car->vehicleSpeed, car->aiReverseSpeed + 1);
}

TEST_F(VehicleTest, ReadsThePlayersControlsOnlyWhileHeDrives) {
    Input::Feed::SetAxisSource("test", "Vertical", 1);
    RunSeconds(2);
    EXPECT_LT(car->vehicleSpeed, 1) << "the traffic driver holds it still";
    car->SetStatus(VehicleStatus::Player);
    EXPECT_EQ(pedals->lastStatus, VehicleStatus::Player);
    RunSeconds(2);
    EXPECT_GT(car->vehicleSpeed, 15);
    car->SetStatus(VehicleStatus::EmptyOn);
    RunSeconds(5);
    EXPECT_LT(car->vehicleSpeed, 1) << "left alone, the hand brake holds it";
    Input::Feed::SetAxisSource("test", "Vertical", 0);
}

// Held on, reverse would reach the top speed of first gear backwards.
TEST_F(VehicleTest, ThePlayerBacksUpAtAReversingCarsPace) {
    car->SetStatus(VehicleStatus::Player);
    Input::Feed::SetAxisSource("test", "Vertical", -1);
    RunSeconds(2);
    EXPECT_GT(car->vehicleSpeed, car->playerReverseSpeed * 0.6f) << "not a crawl either";
    RunSeconds(6);
    Input::Feed::SetAxisSource("test", "Vertical", 0);
    EXPECT_LT(car->forwardSpeed(), -1);
    EXPECT_LE(car->vehicleSpeed, car->playerReverseSpeed + 2);
}
// A person walking into a braked car is moved by his navigation, not pushed: he must not shove it
// across the street. Let go (a kick), the car takes a push; driving on, it is free again.
TEST_F(VehicleTest, ABrakedCarStandingInTheTrafficIsNotShovedAside) {
    pedals->brake = true;
    RunSeconds(0.5);
    ASSERT_TRUE(car->held());
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({-2.5f, 1, 0});
    walker->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    auto* body = walker->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    for (int f = 0; f < 150; ++f) {
        body->MovePosition(walker->transform()->position() + Vector3(1.2f * 0.02f, 0, 0));
        RunFrames(1);
    }
    EXPECT_NEAR(position().x, 0, 0.05f) << "walked through, not shoved";
    EXPECT_NEAR(yaw(), 0, 1);
    Object::Destroy(walker);
    RunFrames(1);

    ASSERT_TRUE(car->held());
    car->LetGo(1);
    car->GetComponent<Rigidbody>()->AddForce({1200 * 200, 0, 0});
    RunSeconds(0.5);
    EXPECT_GT(position().x, 0.3f) << "let go, a push moves it";

    pedals->brake = false;
    pedals->accel = 0.5f;
    RunSeconds(2);
    EXPECT_FALSE(car->held());
    EXPECT_GT(position().z, 3) << "drives off";
}
} // namespace
