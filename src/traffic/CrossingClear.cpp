#include "traffic/CrossingClear.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/AIVehicle.h"
#include "traffic/CrossingPath.h"
#include "traffic/TrafficQueue.h"

namespace {
// A car whose centre is this much beyond the crossing's edge still reaches into it, metres.
constexpr float kReach = 1;
// Headings within about 35 degrees of this car's way go its way; of the opposite way, come toward it,
// and such a car is in its way only once over the centre line (turning across it, or swerving).
constexpr float kAlongWay = 0.82f;
constexpr float kCentreLine = -1;
} // namespace

bool CrossingClear::Holds(const AIVehicle& car, const CrossingPath& path, float halfWidth, float dt) {
    for (const VehicleController* other : VehicleController::all()) {
        if (other->gameObject() == car.gameObject() || !Crossing(path, halfWidth, *other)) continue;
        waited_ += dt;
        return true;
    }
    return false;
}

bool CrossingClear::Crossing(const CrossingPath& path, float halfWidth,
                             const VehicleController& other) const {
    const Transform* t = other.transform();
    const Vector3 p = t->position();
    const float box = halfWidth + kReach;
    const float across = path.Across(p);
    if (std::fabs(path.Along(p)) > box || std::fabs(across) > box) return false;
    const Vector3 heading = t->forward();
    const float along = Vector3::Dot(Vector3::Normalize(Vector3(heading.x, 0, heading.z)), path.in());
    if (along > kAlongWay || (along < -kAlongWay && across < kCentreLine)) return false;
    if (const auto* driver = other.GetComponent<AIVehicle>(); driver && driver->wrecked()) return false;
    return other.vehicleSpeed >= TrafficQueue::kRollingSpeed || waited_ < patience;
}
