#include "platform/physics/DragDynamicsWorld.h"

#include "platform/physics/LayerFilter.h"
#include "platform/physics/Rigidbody.h"

void DragDynamicsWorld::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getUserIndex() != LayerFilter::BodyObject || body->isStaticOrKinematicObject() ||
            !body->isActive())
            continue;
        const auto* rb = static_cast<const Rigidbody*>(body->getUserPointer());
        if (rb->drag() > 0) body->setLinearVelocity(body->getLinearVelocity() / (1 + rb->drag() * timeStep));
        if (rb->angularDrag() > 0)
            body->setAngularVelocity(body->getAngularVelocity() / (1 + rb->angularDrag() * timeStep));
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void DragDynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* obj = m_collisionObjects[i];
        if (obj->getUserIndex() == LayerFilter::Foreign && (m_forceUpdateAllAabbs || obj->isActive()))
            updateSingleAabb(obj);
    }
}
