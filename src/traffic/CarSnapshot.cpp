#include "traffic/CarSnapshot.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/AIVehicle.h"

namespace {
// Whether `cars` still lists exactly the live cars, in their order.
bool SameCars(const std::vector<CarSnapshot::Car>& cars, const std::vector<VehicleController*>& live) {
    if (cars.size() != live.size()) return false;
    for (size_t i = 0; i < live.size(); ++i)
        if (cars[i].controller != live[i]) return false;
    return true;
}
} // namespace

const std::vector<CarSnapshot::Car>& CarSnapshot::ThisFrame() {
    static std::vector<Car> cars;
    static int takenAt = -1;
    const std::vector<VehicleController*>& live = VehicleController::all();
    // The frame count starts again with every new engine: the list is taken again unless it is this
    // frame's and lists the cars alive now.
    if (takenAt == Time::frameCount() && SameCars(cars, live)) return cars;
    takenAt = Time::frameCount();
    cars.clear();
    for (const VehicleController* car : live) {
        const Transform* t = car->transform();
        const Vector3 forward = t->forward();
        cars.push_back({t->position(), Vector3::Normalize(Vector3(forward.x, 0, forward.z)),
                        car->vehicleSpeed, car, car->GetComponent<AIVehicle>()});
    }
    return cars;
}
