/*
 * Holds the global physics settings and passes queries on to the active world. The settings live
 * in one static object reached through S(), apart from any scene, and Reset puts back the
 * defaults. The setters for gravity and the layer matrix tell an existing world only when a value
 * really changed. Queries are thin wrappers: their overloads share a few calls into
 * PhysicsQueries, which does the searching.
 */
#include "platform/physics/Physics.h"

#include <array>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    // Bit j of collides[i]: layer i collides with layer j.
    std::array<int, 32> collides;
    // All bits set: each layer starts out colliding with all 32, itself included.
    Settings() { collides.fill(Physics::AllLayers); }
};

Settings& S() {
    // Built on first use, so a call made while other files' statics are still being set up finds
    // it ready.
    static Settings s;
    return s;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

PhysicsWorld* ExistingWorld() {
    // May be null when the scene has no physics world; the setters then have nothing to notify.
    return SceneManager::GetActiveScene().FindService<PhysicsWorld>();
}

// The value itself is not read; its initializer is there to register Reset with StaticState at
// start-up.
const bool registered = StaticState::Register([] { Physics::Reset(); });
} // namespace

void Physics::Reset() {
    S() = Settings();
    PhysicsDebugDraw::Reset();
}

const Vector3& Physics::gravity() {
    return S().gravity;
}

void Physics::SetGravity(const Vector3& g) {
    // A copy, not a reference, so the old value survives the write below and can be compared.
    const Vector3 old = S().gravity;
    S().gravity = g;
    if (old.x == g.x && old.y == g.y && old.z == g.z) return;
    if (PhysicsWorld* w = ExistingWorld()) w->GravityChanged();
}

bool Physics::queriesHitTriggers() {
    return S().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool on) {
    S().queriesHitTriggers = on;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    // One row is enough to notice a change: both rows are written together, so the two bits of a
    // pair agree. Ignoring 8 and 12 clears bit 12 in row 8 and bit 8 in row 12; doing it again
    // changes nothing and returns early.
    const int before = S().collides[static_cast<size_t>(layer1)];
    auto set = [ignore](int& mask, int layer) {
        if (ignore)
            mask &= ~LayerMask::Bit(layer);
        else
            mask |= LayerMask::Bit(layer);
    };
    set(S().collides[static_cast<size_t>(layer1)], layer2);
    set(S().collides[static_cast<size_t>(layer2)], layer1);
    if (before == S().collides[static_cast<size_t>(layer1)]) return;
    if (PhysicsWorld* w = ExistingWorld()) w->LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // A layer out of range is never reported as ignored, while CollisionMaskOf gives it an empty
    // mask.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (S().collides[static_cast<size_t>(layer1)] & LayerMask::Bit(layer2)) == 0;
}

int Physics::CollisionMaskOf(int layer) {
    return ValidLayer(layer) ? S().collides[static_cast<size_t>(layer)] : 0;
}

void Physics::SyncTransforms() {
    PhysicsWorld::Active().SyncTransforms();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Needed only to reach the overload that does the work; the hit details are thrown away.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsQueries::Raycast(PhysicsWorld::Active(), origin, direction, hit, maxDistance, layerMask,
                                   triggers);
}

void Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsQueries::RaycastAll(PhysicsWorld::Active(), origin, direction, out, maxDistance, layerMask,
                               triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // A capsule whose two cap centres coincide is a sphere, so one sweep serves both shapes.
    return PhysicsQueries::CapsuleCast(PhysicsWorld::Active(), origin, origin, radius, direction, hit,
                                       maxDistance, layerMask, triggers);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                          QueryTriggerInteraction triggers) {
    return PhysicsQueries::CapsuleCast(PhysicsWorld::Active(), point1, point2, radius, direction, hit,
                                       maxDistance, layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // No list is passed, as only the yes or no is wanted.
    return PhysicsQueries::OverlapSphere(PhysicsWorld::Active(), center, radius, nullptr, layerMask,
                                         triggers);
}

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, int layerMask,
                            QueryTriggerInteraction triggers) {
    // Clearing keeps the vector's capacity, so reusing one vector between calls saves allocations.
    out.clear();
    PhysicsQueries::OverlapSphere(PhysicsWorld::Active(), center, radius, &out, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}
