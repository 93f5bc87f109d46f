#include "app/BotSteering.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace {
// Degrees of bearing per unit of the look axis, and the most the axis is pushed: the hero turns
// 75 degrees a second per unit, so a sharp turn takes about half a second and the turn per physics
// step stays well under the bearing left (no overshoot).
constexpr float degreesPerTurnUnit = 12;
constexpr float maxTurn = 4;
// Metres before the arrival radius over which the run eases down to `slowest`.
constexpr float slowDownDistance = 3;
constexpr float slowest = 0.25f;
constexpr float creep = 0.3f;
} // namespace

float BotSteering::Bearing(const Vector3& forward, const Vector3& toward) {
    const float cross = forward.z * toward.x - forward.x * toward.z;
    const float dot = forward.x * toward.x + forward.z * toward.z;
    if (cross == 0 && dot == 0) return 0;
    return std::atan2(cross, dot) * Mathf::Rad2Deg;
}

float BotSteering::Turn(float bearing) {
    return Mathf::Clamp(bearing / degreesPerTurnUnit, -maxTurn, maxTurn);
}

BotSteering::Command BotSteering::Steer(const Vector3& heroPosition, const Vector3& heroForward,
                                        const Vector3& goal, float arriveRadius) {
    Command c;
    const Vector3 toGoal(goal.x - heroPosition.x, 0, goal.z - heroPosition.z);
    c.distance = toGoal.magnitude();
    c.bearing = Bearing(heroForward, toGoal);
    if (c.distance <= arriveRadius) {
        c.arrived = true;
        return c;
    }
    c.turn = Turn(c.bearing);
    c.forward = Mathf::Clamp((c.distance - arriveRadius) / slowDownDistance, slowest, 1.0f);
    if (Mathf::Abs(c.bearing) > sharpTurnDegrees) c.forward = Mathf::Min(c.forward, creep);
    return c;
}

BotSteering::Command BotSteering::PassThrough(const Vector3& heroPosition, const Vector3& heroForward,
                                              const Vector3& corner) {
    Command c = Steer(heroPosition, heroForward, corner, 0);
    c.forward = Mathf::Abs(c.bearing) > sharpTurnDegrees ? creep : 1.0f;
    c.arrived = false;
    return c;
}
