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
// Headings further than about 35 degrees from this car's way and from the opposite way cross it.
constexpr float kAlongWay = 0.82f;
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
    if (std::fabs(path.Along(p)) > box || std::fabs(path.Across(p)) > box) return false;
    const Vector3 heading = t->forward();
    const Vector3 flat = Vector3::Normalize(Vector3(heading.x, 0, heading.z));
    if (std::fabs(Vector3::Dot(flat, path.in())) > kAlongWay) return false;
    if (const auto* driver = other.GetComponent<AIVehicle>(); driver && driver->wrecked()) return false;
    return other.vehicleSpeed >= TrafficQueue::kRollingSpeed || waited_ < patience;
}
