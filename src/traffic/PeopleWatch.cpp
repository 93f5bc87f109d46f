/*
 * Picks people out of raycast hits by layer and caps how long the car waits for them.
 */
#include "traffic/PeopleWatch.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

bool PeopleWatch::IsPerson(const RaycastHit& hit, int mask) {
    return hit.collider && LayerMask::Contains(mask, hit.collider->gameObject()->layer);
}

bool PeopleWatch::Yields(float limit) {
    // Set even past the limit: otherwise EndFrame would zero wait_ and the car would start waiting
    // afresh.
    seen_ = true;
    if (wait_ >= limit) return false;
    yielding_ = true;
    return true;
}
