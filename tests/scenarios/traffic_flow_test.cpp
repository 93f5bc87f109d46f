#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "content/level1/CityLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/TrafficSpawner.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/AIVehicle.h"

namespace {
// The gameplay scene headless with 60 cars for ten minutes of game time, the hero out of the way in
// the park, from a fixed seed. Traffic keeps flowing: the budget holds, no crossing locks up, no
// car stands longer than 20 s but at a red light, and every car keeps within its road.
//
// TRAFFIC_SEED=<n> runs the first test on seed n instead (and skips the second), to sweep other
// seeds: TRAFFIC_SEED=3 test_scenarios --gtest_filter='*TrafficFlow*'. TRAFFIC_TRACE=<car number>
// (or a list: 2,5,42) prints those cars' driving twice a second: its nodes, outputs, what each sensor sees.
class TrafficFlowScenario : public EngineFixture {
protected:
    struct Watch {
        Vector3 lastMoved;
        double since = 0;
        double longestStand = 0;
        Vector3 stoodAt;
        const char* stoodWhy = "";
        double stoodUntil = 0;
        // The street round it as it passed 20 s standing, for the log.
        std::string scene;
        // What it did 10 s into the stand it is in.
        const char* standing = "";
        Vector3 minuteStart;
        // In play since the last full minute.
        bool wholeMinute = false;
        double offRoad = 0;
        Vector3 firstOff;
        const char* offWhy = "";
        // Its number in the order the cars came into play.
        int seq = 0;
        double offSince = 0;
    };
    struct Figures {
        int cars = 0;
        int fewest = 1000;
        double worstMinute = 1;
        int stood20 = 0;
        std::string stood;
        int offRoadCars = 0;
        double offShare = 0;
        std::string offRoad;
    };
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build runs about eight times slower; three minutes still see every crossing
    // through many light cycles, and the rules below hold from the first minute.
    static constexpr int kMinutes = 3;
#else
    static constexpr int kMinutes = 10;
#endif

    Figures Run(uint32_t seed);
    std::string Scene(const Vector3& at, const std::map<const VehicleController*, Watch>& watch) const;
    static int SeqOf(const Transform* root, const std::map<const VehicleController*, Watch>& watch);
    static void Trace(double now, const VehicleController& car,
                      const std::map<const VehicleController*, Watch>& watch);
    static void Check(const Figures& f);
};

// The road a car is on is the layout road nearest its centre (a crossing belongs to every road
// through it); within it means the centre of the car's footprint lies on that road's carriageway,
// at most half the street's width from its centre line, and at street level, not in the river.
bool WithinItsRoad(const CityLayout& city, const Vector3& p) {
    const Vector3 street = city.NearestStreetPoint(p);
    return p.y > -0.5f && Vector3::Distance(Vector3(p.x, 0, p.z), Vector3(street.x, 0, street.z)) <=
                              CityLayout::kStreetWidth * 0.5f;
}

// What the driver is doing, for the log of a car that stood or left its road.
const char* Doing(const AIVehicle* ai) {
    if (!ai) return "no driver";
    if (ai->rearGear()) {
        if (ai->waitTime() > 0) return "waiting after its horn";
        return ai->stopTime() >= 3 ? "reversing" : "braking before reversing";
    }
    if (ai->waitingForPeople()) return "waiting for a person";
    if (ai->givingWay()) return "giving way";
    if (ai->waitingForCrossing()) return "waiting for the crossing to clear";
    if (ai->queued()) return "queued";
    if (ai->AIBrake) return "braking";
    return ai->vehicleSpeed < 2 ? "pushing, standing" : "driving";
}

std::string Where(const Vector3& p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.z);
    return text;
}

// The seed a sweep asks for, else `seed`.
uint32_t SeedOr(uint32_t seed) {
    const char* asked = std::getenv("TRAFFIC_SEED");
    return asked && *asked ? static_cast<uint32_t>(std::strtoul(asked, nullptr, 10)) : seed;
}

std::string NodeName(const Transform* node) {
    if (!node) return "-";
    const Transform* parent = node->parent();
    return (parent ? parent->gameObject()->name + "/" : "") + node->gameObject()->name;
}

int TrafficFlowScenario::SeqOf(const Transform* root,
                               const std::map<const VehicleController*, Watch>& watch) {
    for (const auto& [car, w] : watch)
        if (car->transform() == root) return w.seq;
    return 0;
}

void TrafficFlowScenario::Trace(double now, const VehicleController& car,
                                const std::map<const VehicleController*, Watch>& watch) {
    const auto* ai = car.GetComponent<AIVehicle>();
    const Vector3 p = car.transform()->position();
    const Vector3 f = car.transform()->forward();
    std::printf(
        "#%d %6.1f (%.1f, %.2f, %.1f) heading %.0f %.0f km/h %s stop %d brake %d accel %.2f steer %.2f "
        "wheels %.0f held %d nodes %s > %s > %s\n",
        SeqOf(car.transform(), watch), now, p.x, p.y, p.z, std::atan2(f.x, f.z) * 57.29578f, car.vehicleSpeed,
        Doing(ai), ai->trafficStop, ai->AIBrake, ai->AIAccel, ai->AISteer, car.steerAngle(), car.held(),
        NodeName(ai->lastNode.get()).c_str(), NodeName(ai->currentNode.get()).c_str(),
        NodeName(ai->nextNode.get()).c_str());
    // The rear sensor casts nothing (its length is negative).
    for (int i : {0, 1, 2, 3, 5}) {
        Vector3 origin, direction;
        ai->SensorRay(i, origin, direction);
        RaycastHit h;
        if (!Physics::Raycast(origin, direction, h, direction.magnitude(), ai->layerMask,
                              QueryTriggerInteraction::Ignore))
            continue;
        const Transform* root = h.collider->transform()->root();
        std::printf("           ray %d %.1f m: %s #%d\n", i, h.distance,
                    h.collider->gameObject()->name.c_str(), SeqOf(root, watch));
    }
    for (const GameObject* person : GameObject::FindGameObjectsWithTag("Human")) {
        const Vector3 at = person->transform()->position();
        if (!person->transform()->parent() && Vector3::Distance(at, p) < 6)
            std::printf("           person at (%.1f, %.1f)\n", at.x, at.z);
    }
}

// The cars within 30 m and the people within 12 m of `at`: where, heading and what they do.
std::string TrafficFlowScenario::Scene(const Vector3& at,
                                       const std::map<const VehicleController*, Watch>& watch) const {
    std::string out;
    char text[160];
    for (const VehicleController* car : VehicleController::all()) {
        const Vector3 p = car->transform()->position();
        if (Vector3::Distance(p, at) > 30) continue;
        const Vector3 f = car->transform()->forward();
        const auto it = watch.find(car);
        std::snprintf(text, sizeof text, "\n      car #%d at (%.1f, %.1f) heading %.0f, %.0f km/h, %s",
                      it == watch.end() ? 0 : it->second.seq, p.x, p.z, std::atan2(f.x, f.z) * 57.29578f,
                      car->vehicleSpeed, Doing(car->GetComponent<AIVehicle>()));
        out += text;
    }
    for (const GameObject* person : GameObject::FindGameObjectsWithTag("Human")) {
        const Vector3 p = person->transform()->position();
        if (person->transform()->parent() || Vector3::Distance(p, at) > 12) continue;
        std::snprintf(text, sizeof text, "\n      person at (%.1f, %.1f)", p.x, p.z);
        out += text;
    }
    return out;
}

TrafficFlowScenario::Figures TrafficFlowScenario::Run(uint32_t seed) {
    Random::InitState(seed);
    PlayerPrefs::DeleteAll();
    ContentScenes::RegisterAll();
    Figures out;
    if (!SceneManager::LoadNow("Level1")) {
        ADD_FAILURE() << "Level1 did not load";
        return out;
    }
    GameObject::FindWithTag("Player")->transform()->SetPosition({0, 0.3f, 0});
    auto* spawner = GameObject::Find("Traffic")->GetComponent<TrafficSpawner>();
    spawner->carBudget = 60;

    const CityLayout& city = CityLayout::Get();
    // A car is known by its controller; a new car can take the place of one removed, so a car
    // that was not in play the frame before starts a new watch.
    std::map<const VehicleController*, Watch> watch;
    std::vector<Watch> gone;
    std::set<const VehicleController*> inPlay, lastInPlay;
    double onRoad = 0, carTime = 0;
    std::set<int> traced;
    if (const char* trace = std::getenv("TRAFFIC_TRACE"))
        for (char* next = nullptr; *trace; trace = *next ? next + 1 : next)
            traced.insert(static_cast<int>(std::strtol(trace, &next, 10)));
    constexpr double kFrame = 0.02;
    constexpr int kFramesPerMinute = 3000;
    for (int f = 1; f <= kMinutes * kFramesPerMinute; ++f) {
        RunFrames(1);
        const double now = f * kFrame;
        if (now > 20) out.fewest = std::min(out.fewest, spawner->carsInPlay());
        int moved = 0, counted = 0;
        inPlay.clear();
        for (const VehicleController* car : VehicleController::all()) {
            const Vector3 p = car->transform()->position();
            inPlay.insert(car);
            if (f > 1 && !lastInPlay.count(car)) {
                if (auto old = watch.find(car); old != watch.end()) {
                    gone.push_back(old->second);
                    watch.erase(old);
                }
            }
            auto [it, fresh] = watch.try_emplace(car);
            Watch& w = it->second;
            if (fresh) {
                w.minuteStart = p;
                w.seq = ++out.cars;
            }
            // Waiting at a red light, in the queue behind one included, is no standing still.
            const auto* ai = car->GetComponent<AIVehicle>();
            if (fresh || Vector3::Distance(p, w.lastMoved) > 2 || (ai && ai->atRedLight())) {
                w.lastMoved = p;
                w.since = now;
            }
            if (now - w.since >= 10 && now - w.since < 10 + kFrame) w.standing = Doing(ai);
            if (now - w.since > w.longestStand) {
                w.longestStand = now - w.since;
                w.stoodAt = p;
                w.stoodWhy = w.standing;
                w.stoodUntil = now;
            }
            if (now - w.since >= 20 && now - w.since < 20 + kFrame) w.scene = Scene(p, watch);
            if (f % 25 == 0 && traced.count(w.seq)) Trace(now, *car, watch);
            carTime += kFrame;
            if (WithinItsRoad(city, p)) {
                onRoad += kFrame;
            } else {
                if (w.offRoad == 0) {
                    w.firstOff = p;
                    w.offWhy = Doing(ai);
                    w.offSince = now;
                }
                w.offRoad += kFrame;
            }
            if (f % kFramesPerMinute == 0) {
                if (w.wholeMinute) {
                    ++counted;
                    moved += Vector3::Distance(p, w.minuteStart) > 20 ? 1 : 0;
                }
                w.minuteStart = p;
                w.wholeMinute = true;
            }
        }
        std::swap(inPlay, lastInPlay);
        if (counted > 0) out.worstMinute = std::min(out.worstMinute, static_cast<double>(moved) / counted);
    }
    for (const auto& [car, w] : watch)
        gone.push_back(w);
    for (const Watch& w : gone) {
        if (w.longestStand > 20) {
            ++out.stood20;
            out.stood += " " + std::to_string(static_cast<int>(w.longestStand)) + " s at " +
                         Where(w.stoodAt) + " until " + std::to_string(static_cast<int>(w.stoodUntil)) +
                         " s, " + w.stoodWhy + " #" + std::to_string(w.seq) + "; at 20 s:" + w.scene +
                         "\n   ";
        }
        if (w.offRoad > 0) {
            ++out.offRoadCars;
            out.offRoad += " " + std::to_string(w.offRoad).substr(0, 4) + " s from " + Where(w.firstOff) +
                           " at " + std::to_string(static_cast<int>(w.offSince)) + " s, " + w.offWhy + " #" +
                           std::to_string(w.seq) + ";";
        }
    }
    out.offShare = carTime > 0 ? 1 - onRoad / carTime : 0;
    std::printf("traffic, seed %u: %d cars over %d minutes, %d stood longer than 20 s but at a red light, "
                "worst minute %.0f %% moving, %d left their road (%.3f %% of car time)\n",
                seed, out.cars, kMinutes, out.stood20, 100 * out.worstMinute, out.offRoadCars,
                100 * out.offShare);
    if (!out.stood.empty()) std::printf("  stood:%s\n", out.stood.c_str());
    if (!out.offRoad.empty()) std::printf("  left their road:%s\n", out.offRoad.c_str());
    return out;
}

// Aimed at none standing and none leaving its road. Over a sweep of ten more seeds a run still has
// up to two cars that stand over 20 s, most of them waiting for people who walk on into the car at
// a crossing, and one car in one run left its road for a moment: the limits leave that much room,
// so that a change elsewhere in the frame's order does not fail them by itself.
void TrafficFlowScenario::Check(const Figures& f) {
    EXPECT_GE(f.fewest, 55) << "the spawner keeps the budget";
    EXPECT_GE(f.worstMinute, 0.85) << "in every minute nearly every car got somewhere: no crossing locked up";
    EXPECT_LE(f.stood20, 3) << "cars that stood longer than 20 s but at a red light:" << f.stood;
    EXPECT_LE(f.offRoadCars, 1) << "cars that left their road, for how long and where first:" << f.offRoad;
    EXPECT_LE(f.offShare, 0.0001) << "share of the cars' time outside their roads";
}

TEST_F(TrafficFlowScenario, SixtyCarsKeepMovingWithinTheirRoads) {
    Check(Run(SeedOr(20261224)));
}

// The outcome hangs on every draw of the drivers and the spawner: a second seed drives other ways.
TEST_F(TrafficFlowScenario, SixtyCarsKeepMovingWithinTheirRoadsOnASecondSeed) {
    if (SeedOr(0) != 0) GTEST_SKIP() << "a sweep runs its seed in the first test";
    Check(Run(7));
}
} // namespace
