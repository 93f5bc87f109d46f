#include "platform/physics/StretchingBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/LayerFilter.h"

void StretchingBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                   const btVector3& aabbMax, btDispatcher* dispatcher) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const bool stretched = obj->getUserIndex() == LayerFilter::BodyObject && obj->isKinematicObject();
    m_prediction = stretched ? kKinematicPrediction : 0;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}
