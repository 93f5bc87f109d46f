// The world's joints: linked once both bodies are live, relinked when a connected body changes,
// re-anchored when a body's centre of mass moves.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/DragDynamicsWorld.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

void PhysicsWorld::AddJoint(Joint& j) {
    j.world_ = this;
    joints_.push_back(&j);
    RefreshJoint(j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j.constraint_) world_->removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.attachedSelf_ = j.attachedOther_ = nullptr;
    j.world_ = nullptr;
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
}

void PhysicsWorld::RefreshMovedJoints() {
    for (Joint* j : joints_) {
        const Rigidbody* other = j->connectedBody.get();
        const btRigidBody* otherBody = other && other->world_ == this ? other->body_.get() : nullptr;
        if (!j->constraint_ || otherBody != j->attachedOther_ || (other && !otherBody)) RefreshJoint(*j);
    }
}

void PhysicsWorld::ReanchorJoints(const Rigidbody& b, const Vector3& offset) {
    // The body's frame sits at its centre of mass: when that moves, the joints' frames in the
    // body move the other way, so they stay on the same points of the bone.
    const btRigidBody* body = b.body_.get();
    for (Joint* j : joints_)
        if (j->constraint_ && (j->attachedSelf_ == body || j->attachedOther_ == body))
            j->ShiftFrameIn(*body, offset);
}

void PhysicsWorld::RefreshJoints() {
    for (Joint* j : joints_)
        RefreshJoint(*j);
}

void PhysicsWorld::RefreshJointsOf(const Rigidbody& b) {
    for (Joint* j : joints_)
        if (j->gameObject() == b.gameObject() || j->connectedBody.get() == &b) RefreshJoint(*j);
}

void PhysicsWorld::RefreshJoint(Joint& j) {
    Rigidbody* self = j.GetComponent<Rigidbody>();
    Rigidbody* other = j.connectedBody.get();
    btRigidBody* selfBody = self && self->world_ == this ? self->body_.get() : nullptr;
    btRigidBody* otherBody = other && other->world_ == this ? other->body_.get() : nullptr;
    const bool ready = selfBody && (!other || otherBody);
    if (j.constraint_ && (!ready || selfBody != j.attachedSelf_ || otherBody != j.attachedOther_)) {
        world_->removeConstraint(j.constraint_.get());
        j.constraint_.reset();
        j.attachedSelf_ = j.attachedOther_ = nullptr;
    }
    if (!ready || j.constraint_) return;
    j.constraint_ = j.CreateConstraint(*self, otherBody ? other : nullptr);
    j.attachedSelf_ = selfBody;
    j.attachedOther_ = otherBody;
    world_->addConstraint(j.constraint_.get(), !j.enableCollision);
}
