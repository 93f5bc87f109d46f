/*
 * Chooses the box prediction for each proxy just before the base class reads it, because
 * m_prediction is one field shared by the whole broadphase.
 */
#include "platform/physics/StretchingBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/LayerFilter.h"
#include "platform/physics/Rigidbody.h"

void StretchingBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                   const btVector3& aabbMax, btDispatcher* dispatcher) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    m_prediction = 0;
    // The user pointer is read as a Rigidbody only behind this check; other objects keep zero.
    if (obj->getUserIndex() == LayerFilter::BodyObject)
        m_prediction = obj->isKinematicObject()
                           ? kKinematicPrediction
                           : static_cast<const Rigidbody*>(obj->getUserPointer())->broadphaseStretch();
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}
