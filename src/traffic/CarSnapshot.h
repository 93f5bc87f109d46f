#pragma once
#include <vector>

#include "platform/core/Vector3.h"

class AIVehicle;
class VehicleController;

// Where every car is this frame, taken once a frame for the drivers that look round a crossing for
// the cars in it: a scan of a hundred cars then reads one packed list, not a hundred objects.
class CarSnapshot {
public:
    struct Car {
        Vector3 position;
        // Along the ground, of length 1.
        Vector3 heading;
        // km/h, as the controller writes it.
        float speed;
        const VehicleController* controller;
        // Its driver, if the traffic drives it.
        const AIVehicle* driver;
    };

    // This frame's cars, taken at the first call in a frame.
    static const std::vector<Car>& ThisFrame();
};
