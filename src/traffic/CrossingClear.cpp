#include "traffic/CrossingClear.h"

#include <cmath>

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
    for (const CarSnapshot::Car& other : CarSnapshot::ThisFrame()) {
        if (other.driver == &car || !Crossing(path, halfWidth, other)) continue;
        waited_ += dt;
        return true;
    }
    return false;
}

bool CrossingClear::Crossing(const CrossingPath& path, float halfWidth, const CarSnapshot::Car& other) const {
    const Vector3& p = other.position;
    const float box = halfWidth + kReach;
    const float dx = p.x - path.centre().x, dz = p.z - path.centre().z;
    if (dx * dx + dz * dz > 2 * box * box) return false;
    const float across = path.Across(p);
    if (std::fabs(path.Along(p)) > box || std::fabs(across) > box) return false;
    const float along = Vector3::Dot(other.heading, path.in());
    if (along > kAlongWay || (along < -kAlongWay && across < kCentreLine)) return false;
    if (other.driver && other.driver->wrecked()) return false;
    return other.speed >= TrafficQueue::kRollingSpeed || waited_ < patience;
}
