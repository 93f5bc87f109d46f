#pragma once
#include "platform/vehicle/VehicleStatus.h"

class VehicleController;

// What a car's controller asks of whoever drives it for the traffic: throttle (negative to
// reverse), steering (-1 full left to 1 full right) and brake, read once per physics step; and
// what it tells back after each step.
class VehicleDriver {
public:
    virtual ~VehicleDriver() = default;
    virtual float DriveAccel() const = 0;
    virtual float DriveSteer() const = 0;
    virtual bool DriveBrake() const = 0;
    // Top speed the driver wants just now, km/h (a crossing ahead); the car's own limit if larger.
    virtual float DriveSpeedLimit() const { return 1e9f; }
    // The controller's speed, gear and engine fields after its step.
    virtual void DriveState(const VehicleController& car) = 0;
    // The kit changed who drives the car (the player got in or out).
    virtual void StatusChanged(VehicleStatus status) = 0;
};
