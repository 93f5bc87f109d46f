/*
 * Ties a joint's place in the physics world to its component's life: enabling adds it, unless its
 * body is out of the simulation, and disabling or destroying removes it.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

Joint::Joint() = default;

Joint::~Joint() {
    // The derived part is already gone here, so RemoveJoint must not call CreateConstraint or
    // ShiftFrameIn.
    if (world_) world_->RemoveJoint(*this);
}

void Joint::OnEnable() {
    live_ = true;
    if (!world_ && !HeldOut()) gameObject()->scene()->Service<PhysicsWorld>().AddJoint(*this);
}

void Joint::OnDisable() {
    live_ = false;
    if (world_) world_->RemoveJoint(*this);
}

bool Joint::HeldOut() const {
    const Rigidbody* body = GetComponent<Rigidbody>();
    return body && !body->simulated();
}

void Joint::Rebuild() {
    if (!world_) return;
    PhysicsWorld* w = world_;
    w->RemoveJoint(*this);
    w->AddJoint(*this);
}

void Joint::Inspect(Inspector& in) {
    in.FieldRef("connectedBody", connectedBody.get());
    in.Field("anchor", anchor);
    in.Field("axis", axis);
}
