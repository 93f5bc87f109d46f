#pragma once
#include <string>

#include "EngineFixture.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/AIManager.h"
#include "platform/vehicle/JunctionNode.h"
#include "platform/vehicle/WaypointNode.h"
#include "traffic/AIVehicle.h"

// A small road graph and drivers on it, without car physics: the drivers' frame handlers run, the
// tests set `vehicleSpeed` themselves.
//
// The fixture graph: road nodes "1" (z 0), "2" (z 20) and "3" (z 40) on x = 0, two-way, lane width
// 4, node 1 in the "NextPoint" state, node 3 in "PreviousPoint"; a junction "J" at z 60 whose way 1
// is node 3 (the way back) and way 2 node "1" of a one-way road going east ("E1" at x 20, z 60).
class TrafficFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Physics::SetGravity(Vector3::zero());
        ConstructionScope scope;
        GameObject* keeper = GameObject::Create("ScoreManager");
        keeper->AddComponent<ScoreManager>();
        GameObject* director = GameObject::Create("UIManager");
        auto* ui = director->AddComponent<UIManager>();
        ui->enemyimage = GameObject::Create("WantedBar")->AddComponent<Image>();
        ui->SetEnabled(false);
        hero = GameObject::Create("Hero");
        hero->tag = "Player";
        hero->transform()->SetPosition({500, 0, 500});
        GameObject::Create("AIManager")->AddComponent<AIManager>();

        n1 = Node("1", {0, 0, 0});
        n2 = Node("2", {0, 0, 20});
        n3 = Node("3", {0, 0, 40});
        east = Node("1", {20, 0, 60});
        east->GetComponent<WaypointNode>()->roadMode = WaypointNode::kOneWay;
        junction = GameObject::Create("J")->transform();
        junction->SetPosition({0, 0, 60});
        auto* j = junction->gameObject()->AddComponent<JunctionNode>();
        j->waysNumber = 2;
        j->ways = {n3, east, nullptr, nullptr};
        j->wayModes = {JunctionNode::kTwoWayMode, JunctionNode::kOneWayMode, 1, 1};
        Link(n1, nullptr, n2);
        Link(n2, n1, n3);
        Link(n3, n2, junction);
        Link(east, junction, nullptr);
        n3->GetComponent<WaypointNode>()->nodeState = WaypointNode::kPreviousPoint;
    }

    static Transform* Node(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<WaypointNode>()->laneWidth = 4;
        return go->transform();
    }
    static void Link(Transform* node, Transform* previous, Transform* next) {
        auto* data = node->gameObject()->GetComponent<WaypointNode>();
        data->previousNode = previous;
        data->nextNode = next;
    }

    // A driver at `at` facing +z, its sensor origin 2 m ahead, AI-driven from node 1 toward node 2.
    AIVehicle* Driver(const Vector3& at, const char* tag = "Vehicle", float yaw = 0,
                      VehicleStatus status = VehicleStatus::AI) {
        ConstructionScope scope;
        GameObject* car = GameObject::Create("Car");
        car->tag = tag;
        car->layer = LayerMask::Cars;
        car->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        GameObject* sensor = GameObject::Create("SensorPoint", car);
        sensor->transform()->SetLocalPosition({0, 0.5f, 2.2f});
        auto* ai = car->AddComponent<AIVehicle>();
        ai->raycastPoint = sensor->transform();
        ai->layerMask = Physics::AllLayers;
        ai->vehicleStatus = status;
        ai->currentNode = n1;
        ai->nextNode = n2;
        ai->wayMove = LaneDirection::Next;
        ai->myStatue = WaypointNode::kNextPoint;
        ai->forwardSpeed = 25;
        return ai;
    }

    // A thin wall across sensor `ray` of `ai`, its near face `d` along the ray.
    static GameObject* WallOnRay(const AIVehicle& ai, int ray, float d) {
        Vector3 origin, direction;
        ai.SensorRay(ray, origin, direction);
        const Vector3 dir = Vector3::Normalize(direction);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPositionAndRotation(origin + dir * (d + 0.05f), Quaternion::LookRotation(dir));
        wall->AddComponent<BoxCollider>()->SetSize({0.6f, 2, 0.1f});
        Physics::SyncTransforms();
        return wall;
    }

    // A driver at z -300 past the wait and the brake of its obstacle manoeuvre: reversing.
    AIVehicle* ReversingDriver() {
        AIVehicle* ai = Driver({0, 0, -300});
        RunFrames(1);
        WallOnRay(*ai, 0, 0.4f);
        RunFrames(1);
        RunSeconds(ai->waitTime() + 3.1);
        return ai;
    }
    // A box a car length behind the reversing driver.
    static GameObject* BoxBehind() {
        GameObject* behind = GameObject::Create("Behind");
        behind->transform()->SetPosition({0, 0.5f, -300 - 4});
        behind->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 1});
        Physics::SyncTransforms();
        return behind;
    }

    GameObject* hero = nullptr;
    Transform* n1 = nullptr;
    Transform* n2 = nullptr;
    Transform* n3 = nullptr;
    Transform* east = nullptr;
    Transform* junction = nullptr;
};
