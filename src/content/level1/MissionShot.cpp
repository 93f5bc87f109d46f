/*
 * Glides a camera between two points while it looks at a focus. Enabling restarts the clock, and
 * each update eases the elapsed time into a point for PlaceAt, which pulls the camera in front of
 * scenery.
 */
#include "content/level1/MissionShot.h"

#include <algorithm>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace {
// Room kept between the camera and a wall it backs against.
constexpr float WallClearance = 0.5f;
// Solid scenery only: not the hero's bones or hit volumes, not water.
const int SceneryMask =
    Physics::DefaultRaycastLayers & ~LayerMask::Of({LayerMask::Ragdoll, LayerMask::Water});
} // namespace

void MissionShot::OnEnable() {
    elapsed_ = 0;
    PlaceAt(from);
}

void MissionShot::Update() {
    elapsed_ += Time::deltaTime();
    // A zero or negative duration goes straight to the end, without dividing by it.
    const float t = duration > 0 ? Mathf::SmoothStep(0, 1, elapsed_ / duration) : 1;
    PlaceAt(Vector3::Lerp(from, to, t));
}

void MissionShot::PlaceAt(const Vector3& wanted) {
    const Vector3 offset = wanted - focus;
    const float distance = offset.magnitude();
    Vector3 position = wanted;
    // Cast outward from the focus: a wall 6 out puts the camera at 5.5.
    RaycastHit hit;
    if (distance > WallClearance && Physics::Raycast(focus, offset / distance, hit, distance, SceneryMask,
                                                     QueryTriggerInteraction::Ignore))
        position = focus + offset / distance * std::max(hit.distance - WallClearance, 0.0f);
    transform()->SetPosition(position);
    transform()->LookAt(focus);
}
