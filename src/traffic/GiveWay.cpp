#include "traffic/GiveWay.h"

#include "platform/core/Transform.h"
#include "traffic/AIVehicle.h"
#include "traffic/CrossingPath.h"

namespace {
// An oncoming car's centre this far from the crossing's centre, metres, stands at its edge or in it.
constexpr float kCrossingReach = 10;
// Behind this, along the turning car's way, an oncoming car has passed its path.
constexpr float kPassed = -3.5f;
// The oncoming lanes, sideways from the turning car's way: left of it up to the far kerb.
constexpr float kLanesFrom = -7, kLanesTo = 0.5f;
// An oncoming car that reaches the crossing within this many seconds is waited for.
constexpr float kGap = 3;
// Slower than this, km/h, an oncoming car stands.
constexpr float kStanding = 3;
// Headings within about 45 degrees of the opposite way are oncoming.
constexpr float kOpposite = -0.7f;
// A car going this car's way (headings within about 35 degrees) is alongside on the side it turns to
// from this far sideways, metres, up to the far kerb, and from this far behind to this far ahead.
constexpr float kSameWay = 0.82f;
constexpr float kBesideFrom = 1.2f, kBesideTo = 7;
constexpr float kBesideBehind = 6, kBesideAhead = 5;
constexpr float kBesideReach2 = kBesideTo * kBesideTo + kBesideBehind * kBesideBehind;
} // namespace

bool GiveWay::Holds(const AIVehicle& car, const CrossingPath& path, float dt) {
    const bool left = path.turn() == CrossingPath::Turn::Left;
    const Vector3 me = car.transform()->position();
    for (const CarSnapshot::Car& other : CarSnapshot::ThisFrame()) {
        if (other.driver == &car) continue;
        if (!(left && Oncoming(path, other)) && !Alongside(me, path, other)) continue;
        waited_ += dt;
        return true;
    }
    return false;
}

// On a road wide enough for two cars side by side, a car going its way beside it on the side it
// turns to, which it would turn into. Of two that would turn across each other the one ahead goes.
bool GiveWay::Alongside(const Vector3& me, const CrossingPath& path, const CarSnapshot::Car& other) const {
    const Vector3& p = other.position;
    const float dx = p.x - me.x, dz = p.z - me.z;
    if (dx * dx + dz * dz > kBesideReach2) return false;
    const float ahead = path.Along(p) - path.Along(me);
    if (ahead < -kBesideBehind || ahead > kBesideAhead) return false;
    const float side =
        (path.Across(p) - path.Across(me)) * (path.turn() == CrossingPath::Turn::Right ? 1 : -1);
    if (side < kBesideFrom || side > kBesideTo) return false;
    if (Vector3::Dot(other.heading, path.in()) < kSameWay) return false;
    if (other.speed < kStanding && waited_ >= patience) return false;
    if (const AIVehicle* driver = other.driver) {
        if (driver->wrecked()) return false;
        if (driver->givingWay() && ahead < 0) return false;
        // Turning the same way at the same crossing, it keeps beside this car round the corner.
        const CrossingPath& its = driver->crossingPath();
        if (its.planned() && its.turn() == path.turn() && (its.centre() - path.centre()).sqrMagnitude() < 1)
            return false;
    }
    return true;
}

bool GiveWay::Oncoming(const CrossingPath& path, const CarSnapshot::Car& other) const {
    const Vector3& p = other.position;
    const float along = path.Along(p);
    const float across = path.Across(p);
    if (along < kPassed || across < kLanesFrom || across > kLanesTo) return false;
    if (Vector3::Dot(other.heading, path.in()) > kOpposite) return false;
    const bool standing = other.speed < kStanding;
    if (standing && waited_ >= patience) return false;
    if (const AIVehicle* driver = other.driver) {
        if (driver->wrecked() || driver->trafficStop) return false;
        // Turning across this car's lanes too, it passes this car on its left: no conflict.
        if (driver->turnsAcrossAt(path.centre())) return false;
    }
    if (along < kCrossingReach) return true;
    const float speed = other.speed / 3.6f;
    return !standing && (along - kCrossingReach) < speed * kGap;
}
