/*
 * Solves a two-bone chain with the law of cosines: it places the middle joint in the plane of the
 * goal direction and the bend hint, then returns the two rotations that bring the chain there.
 */
#include "platform/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

TwoBoneIK::Result TwoBoneIK::Solve(const Vector3& root, const Vector3& mid, const Vector3& end,
                                   const Vector3& goal, const Vector3& hint) {
    Result r;
    const float upper = Vector3::Distance(root, mid);
    const float lower = Vector3::Distance(mid, end);
    if (upper < 1e-5f || lower < 1e-5f) return r;
    Vector3 toGoal = goal - root;
    float distance = toGoal.magnitude();
    // A goal on the root joint gives no direction: keep the chain's own.
    Vector3 dir = distance > 1e-5f ? toGoal / distance : Vector3::Normalize(end - root);
    if (dir.sqrMagnitude() < 0.5f) return r;
    const float reach = upper + lower;
    const float shortest = std::fabs(upper - lower);
    r.reachable = distance <= reach && distance >= shortest;
    // Keep a sliver of bend so the bend plane stays defined.
    distance = std::clamp(distance, shortest + 1e-4f, reach - 1e-4f);

    // Only the part of the hint perpendicular to the goal direction counts; the fallbacks serve a
    // hint that lies along it.
    Vector3 bend = hint - dir * Vector3::Dot(hint, dir);
    if (bend.sqrMagnitude() < 1e-10f) bend = (mid - root) - dir * Vector3::Dot(mid - root, dir);
    if (bend.sqrMagnitude() < 1e-10f) bend = Vector3::Cross(dir, Vector3::right());
    if (bend.sqrMagnitude() < 1e-10f) bend = Vector3::Cross(dir, Vector3::forward());
    bend = bend.normalized();

    // With lengths 3 and 4 and a distance of 5, cosRoot is (9 + 25 - 16) / 30 = 0.6, which puts
    // newMid 1.8 along dir and 2.4 along bend.
    const float cosRoot = std::clamp(
        (upper * upper + distance * distance - lower * lower) / (2 * upper * distance), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1 - cosRoot * cosRoot));
    const Vector3 newMid = root + dir * (upper * cosRoot) + bend * (upper * sinRoot);
    const Vector3 newEndTarget = root + dir * distance;

    r.upperDelta = Quaternion::FromToRotation(mid - root, newMid - root);
    // middleDelta starts from the end as moved by upperDelta, so callers must apply upperDelta
    // first.
    const Vector3 endAfterUpper = root + r.upperDelta * (end - root);
    r.middleDelta = Quaternion::FromToRotation(endAfterUpper - newMid, newEndTarget - newMid);
    return r;
}
