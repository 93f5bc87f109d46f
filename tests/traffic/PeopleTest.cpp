#include <cmath>
#include <string>

#include "TrafficFixture.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"

namespace {
using DriverPeopleTest = TrafficFixture;

// A person crossing in front makes the car wait: no horn, no manoeuvre, no swerve, and it drives
// on once he has crossed. One who stays in the way past the limit is an obstacle like any other;
// and a car that waits for no one takes a person for an obstacle at once.
TEST_F(DriverPeopleTest, ACarWaitsForAPersonCrossingItsPath) {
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

    AIVehicle* heedless = Driver({100, 0, -300});
    RunFrames(1);
    person(*heedless);
    RunFrames(1);
    EXPECT_TRUE(heedless->rearGear()) << "without people to wait for, a person is an obstacle";
}

// One at the car's side, where no sensor looks, stops a slow car too (he would walk into it and
// shove it), not a fast one.
TEST_F(DriverPeopleTest, ASlowCarWaitsForAPersonRightBesideIt) {
    for (const float speed : {5.0f, 30.0f}) {
        AIVehicle* ai = Driver({0, 0, -300});
        ai->peopleMask = LayerMask::Bit(LayerMask::Pedestrians);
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

// At speed a car slows for a person in its way well before its sensors reach him, so that it could
// still stop short of him; not for one on the pavement beside its lane, nor once it is slow.
TEST_F(DriverPeopleTest, AFastCarSlowsForAPersonAheadInItsWay) {
    struct Case {
        const char* what;
        float speed, ahead, aside;
        bool slows;
    };
    const Case cases[] = {
        {"in its way, well ahead", 40, 12, 0, true},
        {"in its way, far ahead", 40, 30, 0, false},
        {"on the pavement beside its lane", 40, 12, 3, false},
        {"in its way, the car already slow", 12, 6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIVehicle* ai = Driver({0, 0, -300});
        ai->peopleMask = LayerMask::Bit(LayerMask::Pedestrians);
        ai->slowForPeopleAhead = true;
        ai->vehicleSpeed = c.speed;
        GameObject* person = GameObject::Create("Person");
        person->layer = LayerMask::Pedestrians;
        person->transform()->SetPosition({c.aside, 0.9f, -300 + 2.2f + c.ahead});
        person->AddComponent<BoxCollider>()->SetSize({0.5f, 1.8f, 0.5f});
        Physics::SyncTransforms();
        RunFrames(1);
        const float limit = ai->DriveSpeedLimit();
        EXPECT_EQ(limit < c.speed, c.slows) << "limit " << limit;
        if (c.slows) {
            EXPECT_GE(limit, 15.0f) << "down to the speed it waits for people at";
        }
        Object::Destroy(person);
        Object::Destroy(ai->gameObject());
        RunFrames(1);
    }
}
} // namespace
