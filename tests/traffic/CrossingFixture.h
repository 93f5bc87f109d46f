#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/level1/CarPrefabs.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/JunctionNode.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointNode.h"
#include "traffic/AIVehicle.h"

// One crossing of two two-way streets, 12 m wide, on flat ground with a raised pavement in each
// corner, and the game's own traffic cars driving over it with real car physics.
//
// Four roads lead away from the junction at the origin, named by where they go: "North" (+z),
// "East" (+x), "South", "West"; each has nodes "1" to "4" every 12 m from its stop line 7.5 m out,
// node 1 in the "NextPoint" state. A car arriving from the south drives the "South" road against
// its links, toward node 1 and the junction.
class CrossingFixture : public EngineFixture {
protected:
    enum Road { North, East, South, West };
    static constexpr float kHalfStreet = 6;

    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope;
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
        for (const float x : {-1.0f, 1.0f})
            for (const float z : {-1.0f, 1.0f}) {
                GameObject* pavement = GameObject::Create("Pavement");
                pavement->transform()->SetPosition({x * (kHalfStreet + 50), 0.05f, z * (kHalfStreet + 50)});
                pavement->AddComponent<BoxCollider>()->SetSize({100, 0.1f, 100});
            }
        junction = GameObject::Create("Junction")->transform();
        auto* j = junction->gameObject()->AddComponent<JunctionNode>();
        j->waysNumber = 4;
        for (int r = 0; r < 4; ++r) {
            const Vector3 dir = Direction(static_cast<Road>(r));
            Transform* previous = junction;
            for (int k = 0; k < 4; ++k) {
                GameObject* go = GameObject::Create(std::to_string(k + 1));
                go->transform()->SetPosition(dir * (7.5f + 12.0f * static_cast<float>(k)));
                auto* node = go->AddComponent<WaypointNode>();
                node->laneWidth = 3.5f;
                node->previousNode = previous;
                if (k > 0) previous->gameObject()->GetComponent<WaypointNode>()->nextNode = go->transform();
                nodes[static_cast<size_t>(r)][static_cast<size_t>(k)] = go->transform();
                previous = go->transform();
            }
            j->ways[static_cast<size_t>(r)] = nodes[static_cast<size_t>(r)][0];
        }
    }

    static Vector3 Direction(Road r) {
        constexpr Vector3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
        return dirs[r];
    }

    // A traffic car on road `from` at its node 3 (`back` metres further out), in its lane, driving
    // toward the crossing, where it takes road `to`.
    AIVehicle* Arrive(Road from, Road to, float back = 0, float lane = 3.25f) {
        const Vector3 in = Direction(from) * -1.0f;
        const Vector3 right(in.z, 0, -in.x);
        Transform* start = nodes[from][2];
        GameObject* car = nullptr;
        {
            ConstructionScope scope;
            car = Instantiate(CarPrefabs::Saloon(),
                              start->position() - in * back + right * lane + Vector3(0, 0.7f, 0),
                              Quaternion::LookRotation(in));
            auto* ai = car->GetComponent<AIVehicle>();
            ai->currentNode = start;
            ai->lastNode = start;
            ai->nextNode = nodes[from][1];
            ai->wayMove = LaneDirection::Previous;
            ai->myStatue = WaypointNode::kPreviousPoint;
        }
        cars.push_back({car->GetComponent<AIVehicle>(), to});
        return cars.back().driver;
    }

    void RemoveCars() {
        for (const Car& c : cars)
            Object::Destroy(c.driver->gameObject());
        cars.clear();
        RunFrames(1);
    }

    // One frame; the junction offers the car nearest to reaching it only the way it is to take.
    void Step() {
        const Car* next = nullptr;
        float nearest = 1e9f;
        for (const Car& c : cars) {
            if (c.driver->nextNode.get() != junction) continue;
            const float d = Vector3::Distance(c.driver->transform()->position(), junction->position());
            if (d < nearest) {
                nearest = d;
                next = &c;
            }
        }
        if (next) {
            auto* j = junction->gameObject()->GetComponent<JunctionNode>();
            j->ways = {nodes[next->to][0], nodes[next->to][0], nullptr, nullptr};
            j->waysNumber = 2;
        }
        RunFrames(1);
    }
    // Steps for `seconds`, calling `watch` after each frame.
    template <class Watch> void Drive(float seconds, Watch watch) {
        for (int f = 0; f < static_cast<int>(seconds * 50); ++f) {
            Step();
            watch();
        }
    }
    // Whether the car has left the crossing along road `to`, past its node 2.
    bool Through(const AIVehicle& car, Road to) const {
        return Vector3::Dot(car.transform()->position(), Direction(to)) > 19.5f;
    }

    // How far the car's footprint reaches past the kerb: 0 while every corner is on the street.
    static float OverKerb(const AIVehicle& car) {
        const Transform* t = car.transform();
        float worst = 0;
        for (const float x : {-0.5f, 0.5f})
            for (const float z : {-0.5f, 0.5f}) {
                const Vector3 p = t->TransformPoint({x * CarPrefabs::kWidth, 0, z * CarPrefabs::kLength});
                worst = std::max(worst, std::min(std::fabs(p.x), std::fabs(p.z)) - kHalfStreet);
            }
        return worst;
    }

    struct Car {
        AIVehicle* driver;
        Road to;
    };
    std::vector<Car> cars;
    Transform* junction = nullptr;
    std::array<std::array<Transform*, 4>, 4> nodes{};
};
