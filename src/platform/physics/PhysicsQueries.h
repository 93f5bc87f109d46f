#pragma once
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

class Collider;
class PhysicsWorld;

// Ray, sweep and overlap queries against one world: Bullet's broadphase finds the candidates,
// exact tests per collider decide.
class PhysicsQueries {
public:
    static bool Raycast(PhysicsWorld& world, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    static void RaycastAll(PhysicsWorld& world, const Vector3& origin, const Vector3& direction,
                           std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers);
    // A sphere when the two points are the same.
    static bool CapsuleCast(PhysicsWorld& world, const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                            QueryTriggerInteraction triggers);
    // True when any collider touches the sphere; with `out`, every such collider is added.
    static bool OverlapSphere(PhysicsWorld& world, const Vector3& center, float radius,
                              std::vector<Collider*>* out, int layerMask, QueryTriggerInteraction triggers);
};
