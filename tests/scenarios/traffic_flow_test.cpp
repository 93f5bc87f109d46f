#include <algorithm>
#include <map>
#include <string>

#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "content/level1/CityLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/TrafficSpawner.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/AIVehicle.h"

namespace {
// The gameplay scene headless with 60 cars for ten minutes of game time, the hero out of the way in
// the park. Traffic keeps flowing: the budget holds, in every minute nearly every car gets
// somewhere (no crossing locks up), few cars ever stand long but at a red light, and the cars keep
// to the streets.
class TrafficFlowScenario : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        ContentScenes::RegisterAll();
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        GameObject::FindWithTag("Player")->transform()->SetPosition({0, 0.3f, 0});
        spawner = GameObject::Find("Traffic")->GetComponent<TrafficSpawner>();
        spawner->carBudget = 60;
    }
    struct Watch {
        Vector3 lastMoved;
        double since = 0;
        double longestStand = 0;
        Vector3 minuteStart;
    };
    TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficFlowScenario, SixtyCarsKeepMovingOnTheirStreetsForTenMinutes) {
    const CityLayout& city = CityLayout::Get();
    std::map<const VehicleController*, Watch> watch;
    double onStreet = 0, carTime = 0;
    double worstMinute = 1;
    constexpr double kFrame = 0.02;
    constexpr int kFramesPerMinute = 3000;
    int fewest = 1000;
    for (int f = 1; f <= 10 * kFramesPerMinute; ++f) {
        RunFrames(1);
        const double now = f * kFrame;
        if (now > 20) fewest = std::min(fewest, spawner->carsInPlay());
        int moved = 0, counted = 0;
        for (const VehicleController* car : VehicleController::all()) {
            const Vector3 p = car->transform()->position();
            auto [it, fresh] = watch.try_emplace(car, Watch{p, now, 0, p});
            Watch& w = it->second;
            const auto* ai = car->GetComponent<AIVehicle>();
            if (fresh || Vector3::Distance(p, w.lastMoved) > 2 || (ai && ai->trafficStop)) {
                w.lastMoved = p;
                w.since = now;
            }
            w.longestStand = std::max(w.longestStand, now - w.since);
            const Vector3 street = city.NearestStreetPoint(p);
            carTime += kFrame;
            if (p.y > -0.5f && Vector3::Distance(Vector3(p.x, 0, p.z), Vector3(street.x, 0, street.z)) <=
                                   CityLayout::kStreetWidth * 0.5f + 0.5f)
                onStreet += kFrame;
            if (f % kFramesPerMinute == 0) {
                ++counted;
                moved += Vector3::Distance(p, w.minuteStart) > 20 ? 1 : 0;
                w.minuteStart = p;
            }
        }
        if (counted > 0) worstMinute = std::min(worstMinute, static_cast<double>(moved) / counted);
    }
    auto stoodLonger = [&](double seconds) {
        return static_cast<double>(std::count_if(
            watch.begin(), watch.end(), [&](const auto& w) { return w.second.longestStand > seconds; }));
    };
    const double cars = static_cast<double>(watch.size());
    EXPECT_GE(fewest, 55) << "the spawner keeps the budget";
    EXPECT_GE(worstMinute, 0.85) << "in every minute most cars got somewhere";
    // Cars queue behind cars without honking, hold instead of backing into what stands behind, and
    // back off kerbs their sensors do not see; the obstacle manoeuvre (honk, wait 2-10 s, brake
    // 3 s, reverse) still holds a few cars past 20 s at a time. A lock-up would hold many.
    EXPECT_LE(stoodLonger(20), 0.2 * cars) << "cars that stood longer than 20 s";
    EXPECT_LE(stoodLonger(60), 0.075 * cars) << "cars that stood longer than a minute";
    EXPECT_GE(onStreet / carTime, 0.93) << "share of the cars' time on the streets";
}
} // namespace
