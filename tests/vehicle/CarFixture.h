#pragma once
#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDriver.h"

// A driver that holds its pedals where a test puts them, and keeps what the car told it.
class HeldPedals : public Behaviour, public VehicleDriver {
public:
    float accel = 0, steer = 0;
    bool brake = false;
    float reportedSpeed = -1;
    VehicleStatus lastStatus = VehicleStatus::EmptyOff;

    float DriveAccel() const override { return accel; }
    float DriveSteer() const override { return steer; }
    bool DriveBrake() const override { return brake; }
    void DriveState(const VehicleController& car) override { reportedSpeed = car.vehicleSpeed; }
    void StatusChanged(VehicleStatus s) override { lastStatus = s; }
};

// Flat ground and one car of 1.2 t standing on it at the origin, facing +z, driven by HeldPedals.
class CarFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});
        car = MakeCar("Car", {0, 0.7f, 0});
        pedals = car->gameObject()->AddComponent<HeldPedals>();
        car->SetDriver(pedals);
        car->SetStatus(VehicleStatus::AI);
        // Let it settle on its springs.
        RunSeconds(1.0);
    }
    static VehicleController* MakeCar(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->layer = LayerMask::Cars;
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({1.8f, 1.0f, 4.2f});
        box->SetCenter({0, 0.3f, 0});
        go->AddComponent<Rigidbody>()->SetMass(1200);
        return go->AddComponent<VehicleController>();
    }
    Vector3 position() const { return car->transform()->position(); }
    float yaw() const { return car->transform()->eulerAngles().y; }

    VehicleController* car = nullptr;
    HeldPedals* pedals = nullptr;
};
