/*
 * Changes three stages of Bullet's step: it damps velocities just before positions move, narrows
 * the kinematic pass to non-static bodies, and leaves only Foreign objects to the box refresh.
 */
#include "platform/physics/DragDynamicsWorld.h"

#include "platform/physics/BodySlot.h"
#include "platform/physics/LayerFilter.h"

void DragDynamicsWorld::integrateTransforms(btScalar timeStep) {
    if (bodies_) {
        for (const BodySlot& s : *bodies_) {
            if (!s.rigidbody || s.kinematic || !s.body->isActive()) continue;
            btRigidBody& body = *s.body;
            // Dividing by more than 1 never reverses a velocity, however large the drag or step:
            // at drag 2 and a step of 0.02, 5.2 becomes 5.2 / 1.04 = 5. The base call below then
            // moves the body by the damped value.
            if (s.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + s.drag * timeStep));
            if (s.angularDrag > 0)
                body.setAngularVelocity(body.getAngularVelocity() / (1 + s.angularDrag * timeStep));
        }
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void DragDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void DragDynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* obj = m_collisionObjects[i];
        // m_forceUpdateAllAabbs brings sleeping Foreign objects in too.
        if (obj->getUserIndex() == LayerFilter::Foreign && (m_forceUpdateAllAabbs || obj->isActive()))
            updateSingleAabb(obj);
    }
}
