// Traffic on the full city of the gameplay scene, headless: the drivers' frame (six sensor rays a
// car), one physics step of the cars on their raycast wheels, and whole frames with 100 and 1,000
// cars in play.
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "content/ContentScenes.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/TrafficSpawner.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/AIVehicle.h"

namespace {
// The gameplay scene with `cars` in play, the hero in the park, after two seconds of driving.
void LoadWithCars(int cars) {
    ContentScenes::RegisterAll();
    SceneManager::LoadNow("Level1");
    GameObject::FindWithTag("Player")->transform()->SetPosition({0, 0.3f, 0});
    auto* spawner = GameObject::Find("Traffic")->GetComponent<TrafficSpawner>();
    spawner->carBudget = cars;
    spawner->clearance = cars > 200 ? 6.0f : spawner->clearance;
    spawner->maxSpawnDistance = spawner->despawnDistance = 1000;
    for (int i = 0; i < 100; ++i)
        FrameLoop::RunFrame();
}

std::vector<AIVehicle*> Drivers() {
    std::vector<AIVehicle*> out;
    for (VehicleController* car : VehicleController::all())
        if (auto* ai = car->GetComponent<AIVehicle>()) out.push_back(ai);
    return out;
}
} // namespace

static void BM_DriversOf100CarsOneFrame(benchmark::State& state) {
    BenchEngine engine;
    LoadWithCars(100);
    const std::vector<AIVehicle*> drivers = Drivers();
    for (auto _ : state)
        for (AIVehicle* ai : drivers)
            ai->DummyUpdate();
    state.counters["drivers"] = static_cast<double>(drivers.size());
    state.counters["rays"] = static_cast<double>(drivers.size() * AIVehicle::kRays);
}
BENCHMARK(BM_DriversOf100CarsOneFrame)->Unit(benchmark::kMicrosecond);

// The controllers' step (their controls and engines) and the world's step with the wheels' rays.
static void BM_PhysicsStepWith100Cars(benchmark::State& state) {
    BenchEngine engine;
    LoadWithCars(100);
    const std::vector<VehicleController*> cars = VehicleController::all();
    for (auto _ : state) {
        for (VehicleController* car : cars)
            car->FixedUpdate();
        PhysicsWorld::Active().Step(0.02f);
    }
    state.counters["cars"] = static_cast<double>(cars.size());
    state.counters["wheels"] = static_cast<double>(cars.size() * 4);
}
BENCHMARK(BM_PhysicsStepWith100Cars)->Unit(benchmark::kMicrosecond);

static void BM_FullCityFrameWithCars(benchmark::State& state) {
    BenchEngine engine;
    LoadWithCars(static_cast<int>(state.range(0)));
    for (auto _ : state)
        FrameLoop::RunFrame();
    state.counters["cars"] = static_cast<double>(VehicleController::all().size());
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene().objects().size());
}
BENCHMARK(BM_FullCityFrameWithCars)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
