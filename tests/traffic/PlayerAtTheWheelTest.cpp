/*
 * Checks what changes for a traffic car when the player takes it, or could: its driver goes on
 * sensing without sounding the horn, and a wreck can no longer be entered. Both tests let the car
 * run a frame first, then change its status or kick it and read the result.
 */
#include "TrafficFixture.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleController.h"

namespace {
using PlayerAtTheWheelTest = TrafficFixture;

// The driver still runs under the player (its outputs unread): its sensors meeting a wall must not
// sound the horn of the car he drives, as they do for the traffic.
TEST_F(PlayerAtTheWheelTest, TheHornOfTheCarHeDrivesSoundsOnlyWhenHeHonks) {
    const struct {
        VehicleStatus status;
        bool honks;
    } cases[] = {{VehicleStatus::AI, true}, {VehicleStatus::Player, false}};
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // The cars stand 50 m apart, so the second one does not meet the wall put up for the
        // first.
        AIVehicle* ai = Driver({x += 50, 0, -300});
        auto* horn = ai->gameObject()->AddComponent<AudioSource>();
        horn->clip = AudioClips::Synth("horn");
        horn->playOnAwake = false;
        ai->horn = horn;
        RunFrames(1);
        ai->StatusChanged(c.status);
        WallOnRay(*ai, 0, 0.4f);
        RunFrames(1);
        // Checked for both statuses: without it, a silent horn could simply mean that the wall was
        // missed.
        EXPECT_TRUE(ai->rearGear()) << "the driver saw the wall";
        EXPECT_EQ(horn->isPlaying(), c.honks);
    }
}

// Three kicks leave the car open to the player and the fourth, which wrecks it, closes it;
// canEnter is read on both sides of that threshold.
TEST_F(PlayerAtTheWheelTest, ABurningWreckIsNoCarToGetInto) {
    AIVehicle* ai = Driver({0, 0, -300});
    GameObject* car = ai->gameObject();
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4});
    car->AddComponent<Rigidbody>()->SetMass(1200);
    auto* controller = car->AddComponent<VehicleController>();
    RunFrames(1);
    GameObject* volume = GameObject::Create("FootVolume");
    volume->tag = "Foot";
    volume->transform()->SetPosition({900, 0, 900});
    auto* foot = volume->AddComponent<BoxCollider>();
    foot->SetIsTrigger(true);
    for (int i = 0; i < 3; ++i)
        ai->OnTriggerEnter(*foot);
    EXPECT_TRUE(controller->canEnter) << "dented, still a car";
    ai->OnTriggerEnter(*foot);
    ASSERT_TRUE(ai->wrecked());
    EXPECT_FALSE(controller->canEnter);
}
} // namespace
