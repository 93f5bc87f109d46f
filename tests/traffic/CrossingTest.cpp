#include <algorithm>
#include <cmath>

#include "CrossingFixture.h"

namespace {
using CrossingTest = CrossingFixture;

// Straight over and round either corner, from either lane offset the drivers draw: the car keeps
// its wheels on the street all the way (no corner cut over the kerb, no swing onto the far
// pavement) and ends in its lane of the street it took.
TEST_F(CrossingTest, ACarKeepsToTheStreetThroughEveryTurn) {
    struct Case {
        const char* what;
        Road to;
        float lane;
    };
    const Case cases[] = {
        {"straight on", North, 3.25f}, {"right turn", East, 3},   {"right turn", East, 3.5f},
        {"left turn", West, 3},        {"left turn", West, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " from lane " + std::to_string(c.lane));
        AIVehicle* car = Arrive(South, c.to, 0, c.lane);
        float overKerb = 0, nearest = 1e9f, farthest = 0;
        Drive(12, [&] {
            overKerb = std::max(overKerb, OverKerb(*car));
            const Vector3 p = car->transform()->position();
            const float along = Vector3::Dot(p, Direction(c.to));
            if (along < 10 || along > 35) return;
            const float lane = Vector3::Dot(p, CrossingPath::RightOf(Direction(c.to)));
            nearest = std::min(nearest, lane);
            farthest = std::max(farthest, lane);
        });
        EXPECT_TRUE(Through(*car, c.to));
        EXPECT_LE(overKerb, 0.0f);
        // In its lane of the street it took, from 10 m past the crossing on: clear of the oncoming
        // lane and of the kerb.
        EXPECT_GT(nearest, 1.75f);
        EXPECT_LT(farthest, 4.5f);
        RemoveCars();
    }
}

// A car turning left waits at the edge of the crossing for an oncoming car that goes straight on
// or turns right into the same street, and turns behind it; it does not wait for one that turns
// left itself (they pass each other), and a car going straight or turning right waits for no one.
TEST_F(CrossingTest, ACarTurningAcrossTheOncomingLanesGivesWay) {
    struct Case {
        const char* what;
        Road to, oncomingTo;
        bool givesWay;
    };
    const Case cases[] = {
        {"left, oncoming straight", West, South, true},
        {"left, oncoming turning right", West, West, true},
        {"left, oncoming turning left", West, East, false},
        {"straight, oncoming straight", North, South, false},
        {"right, oncoming straight", East, South, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIVehicle* car = Arrive(South, c.to);
        AIVehicle* oncoming = Arrive(North, c.oncomingTo, 6);
        float waited = 0;
        float closest = 1e9f;
        Drive(20, [&] {
            waited += car->givingWay() ? 0.02f : 0;
            closest = std::min(
                closest, Vector3::Distance(car->transform()->position(), oncoming->transform()->position()));
        });
        EXPECT_EQ(waited > 1, c.givesWay);
        EXPECT_FALSE(oncoming->givingWay());
        EXPECT_TRUE(Through(*car, c.to));
        EXPECT_TRUE(Through(*oncoming, c.oncomingTo));
        EXPECT_GT(closest, 2.5f) << "the two cars never touch";
        RemoveCars();
    }
}

// A car that reaches the crossing while another drives across its way in it (straight over from a
// side street, or turning out of one) waits at the edge until that car is out, then goes: the two
// never meet in the crossing.
TEST_F(CrossingTest, ACarWaitsAtTheEdgeWhileACarCrossesItsWay) {
    struct Case {
        const char* what;
        Road from, to;
    };
    const Case cases[] = {
        {"straight over from the east", East, West},
        {"turning left out of the west", West, North},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIVehicle* crossing = Arrive(c.from, c.to);
        AIVehicle* car = Arrive(South, North, 6);
        float waited = 0, closest = 1e9f, deepest = -1e9f;
        Drive(20, [&] {
            waited += car->waitingForCrossing() ? 0.02f : 0;
            const Vector3 other = crossing->transform()->position();
            closest = std::min(closest, Vector3::Distance(car->transform()->position(), other));
            const bool across =
                std::fabs(Vector3::Dot(crossing->transform()->forward(), Direction(North))) < 0.8f;
            if (across && std::fabs(other.x) < kHalfStreet && std::fabs(other.z) < kHalfStreet)
                deepest = std::max(deepest, car->raycastPoint->position().z);
        });
        EXPECT_GT(waited, 0.5f);
        EXPECT_LT(deepest, -kHalfStreet) << "it stays out while the other crosses";
        EXPECT_GT(closest, 2.5f) << "the two cars never touch";
        EXPECT_TRUE(Through(*crossing, c.to));
        EXPECT_TRUE(Through(*car, North));
        RemoveCars();
    }
}

// A car from the opposite way that stands in the crossing over the centre line (stopped halfway
// through its turn) is in the way as well: the car waits at the edge for it, only a while as it
// stands, then drives past it.
TEST_F(CrossingTest, ACarWaitsAWhileForAnOncomingCarStandingOverTheCentreLine) {
    AIVehicle* standing = Arrive(North, South, -26);
    standing->AIActive = false;
    standing->GetComponent<VehicleController>()->SetStatus(VehicleStatus::EmptyOff);
    standing->transform()->SetPositionAndRotation({-0.5f, 0.7f, 1}, Quaternion::Euler(0, 155, 0));
    AIVehicle* car = Arrive(South, North);
    float waited = 0;
    Drive(25, [&] { waited += car->waitingForCrossing() ? 0.02f : 0; });
    EXPECT_NEAR(waited, CrossingClear().patience, 1.0f);
    EXPECT_TRUE(Through(*car, North));
}

// Waiting at the edge for a car that stands across its lane in the crossing, right in front of its
// sensors, the car does not honk at it: it waits its while for the crossing to clear, and only a car
// still standing there after that is an obstacle.
TEST_F(CrossingTest, ACarWaitingForTheCrossingDoesNotHonkAtTheCarItWaitsFor) {
    AIVehicle* standing = Arrive(East, West, -26);
    standing->AIActive = false;
    standing->GetComponent<VehicleController>()->SetStatus(VehicleStatus::EmptyOff);
    standing->transform()->SetPositionAndRotation({3.25f, 0.7f, -2.5f}, Quaternion::Euler(0, -90, 0));
    AIVehicle* car = Arrive(South, North);
    float waited = 0, honkedAt = -1;
    Drive(20, [&] {
        waited += car->waitingForCrossing() ? 0.02f : 0;
        if (honkedAt < 0 && car->rearGear()) honkedAt = waited;
    });
    EXPECT_NEAR(honkedAt, CrossingClear().patience, 1.0f) << "waited " << waited << " s in all";
}

// A car that drives across in front of this one is let pass: the car brakes for it and drives on
// behind it, with no horn and no manoeuvre (without the tuning it honks and waits it out).
TEST_F(CrossingTest, ACarLetsACarDrivingAcrossInFrontPass) {
    for (const bool yields : {true, false}) {
        SCOPED_TRACE(yields ? "letting it pass" : "taking it for an obstacle");
        AIVehicle* crossing = Arrive(East, West);
        AIVehicle* car = Arrive(South, North, 2);
        car->keepCrossingsClear = false;
        car->yieldToPassingCars = yields;
        bool honked = false;
        float closest = 1e9f;
        Drive(12, [&] {
            honked = honked || car->rearGear();
            closest = std::min(
                closest, Vector3::Distance(car->transform()->position(), crossing->transform()->position()));
        });
        EXPECT_EQ(honked, !yields);
        EXPECT_GT(closest, 2.5f) << "the two cars never touch";
        EXPECT_EQ(Through(*car, North), yields);
        RemoveCars();
    }
}

// On a road wide enough for two cars side by side, a car turning waits for the car beside it on the
// side it turns to, and turns behind it; beside it on the other side, or turning the same way, that
// car is no reason to wait.
TEST_F(CrossingTest, ACarTurningWaitsForTheCarBesideItOnThatSide) {
    struct Case {
        const char* what;
        Road to, besideTo;
        float besideLane;
        bool waits;
    };
    const Case cases[] = {
        {"turning right, straight on to its right", East, North, 3.5f, true},
        {"turning left, straight on to its left", West, North, -3.5f, true},
        {"turning right, straight on to its left", East, North, -3.5f, false},
        {"both turning right", East, East, 3.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIVehicle* car = Arrive(South, c.to, 0, 0);
        AIVehicle* beside = Arrive(South, c.besideTo, 1, c.besideLane);
        // A one-way road: each keeps the lane it drew.
        for (AIVehicle* ai : {car, beside}) {
            ai->oneWay = true;
            ai->maxWidthDistance = 3.5f;
        }
        car->widthDistance = 0;
        beside->widthDistance = c.besideLane;
        float waited = 0, closest = 1e9f;
        Drive(16, [&] {
            waited += car->givingWay() ? 0.02f : 0;
            closest = std::min(
                closest, Vector3::Distance(car->transform()->position(), beside->transform()->position()));
        });
        EXPECT_EQ(waited > 0.3f, c.waits) << waited;
        EXPECT_GT(closest, 2.2f) << "the two cars never touch";
        EXPECT_TRUE(Through(*car, c.to));
        EXPECT_TRUE(Through(*beside, c.besideTo));
        RemoveCars();
    }
}

// An oncoming car that stands at the edge of the crossing (broken down, or waiting itself) is
// waited for only a while: then the car turns past it.
TEST_F(CrossingTest, ACarGivingWayToACarThatStandsGoesAfterAWhile) {
    AIVehicle* standing = Arrive(North, South, -22.5f);
    standing->GetComponent<VehicleController>()->SetStatus(VehicleStatus::EmptyOff);
    standing->AIActive = false;
    AIVehicle* car = Arrive(South, West);
    float waited = 0;
    Drive(35, [&] { waited += car->givingWay() ? 0.02f : 0; });
    EXPECT_NEAR(waited, GiveWay().patience, 1.0f);
    EXPECT_TRUE(Through(*car, West));
}
} // namespace
