/*
 * Filters collision pairs at two levels. needBroadphaseCollision compares owners, mobility and
 * layers through ShouldPair, or falls back on group and mask bits when either object is Foreign.
 * ChildShapesCollide checks single child shapes, since an object's layer bits may cover several
 * layers. SetLayers must have stored those bits before ShouldPair reads them.
 */
#include "platform/physics/LayerFilter.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
const void* BodyOf(const btCollisionObject& obj) {
    if (obj.getUserIndex() == LayerFilter::BodyObject) return obj.getUserPointer();
    return static_cast<const Collider*>(obj.getUserPointer())->attachedBodyInWorld();
}

// Neither moves of itself nor senses: a static collider, or a body moved by its transform. Two of
// them never push each other and send nothing, so their pair is not worth the narrow phase.
bool Inert(const btCollisionObject& obj) {
    return obj.getUserIndex() == LayerFilter::BodyObject ? obj.isKinematicObject() : obj.isStaticObject();
}

int CollidesWith(int layerBits) {
    int mask = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (layerBits & (1 << layer)) mask |= Physics::CollisionMaskOf(layer);
    return mask;
}
} // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (a->getUserIndex() == Foreign || b->getUserIndex() == Foreign)
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    return ShouldPair(*a, *b);
}

bool LayerFilter::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) {
    const void* bodyA = BodyOf(a);
    const void* bodyB = BodyOf(b);
    // Two colliders without a body both give null here, so they count as the same body and are
    // refused.
    if (bodyA == bodyB || (Inert(a) && Inert(b))) return false;
    // One direction is enough, as the matrix is kept symmetric. If a covers layers 0 and 8 and b
    // is on 9, the pair passes when 9 collides with either.
    return (a.getUserIndex2() & b.getUserIndex3()) != 0;
}

bool LayerFilter::ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return !Physics::GetIgnoreLayerCollision(ca->builtLayer(), cb->builtLayer());
}

void LayerFilter::SetLayers(btCollisionObject& obj, int layerBits) {
    obj.setUserIndex2(layerBits);
    // The mask is worked out now and stored, so a later change to the matrix shows only after
    // another call.
    obj.setUserIndex3(CollidesWith(layerBits));
}
