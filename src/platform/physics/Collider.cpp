/*
 * Keeps a collider's place in the physics world in step with its component being live and its own
 * enabled flag. Both must be on, and no body above may be out of the simulation, before JoinWorld
 * hands it to PhysicsWorld; either one going off takes it out again. While world_ is set, trigger
 * and shape changes rebuild it there. The pose calls read Bullet's transforms and need object_ or
 * body_ to be set.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "platform/core/StaticState.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
uint64_t nextSerial = 0;
const bool registered = StaticState::Register([] { nextSerial = 0; });
} // namespace

Collider::Collider() : serial_(++nextSerial) {}

Collider::~Collider() {
    LeaveWorld();
}

void Collider::OnEnable() {
    componentLive_ = true;
    if (enabled_) JoinWorld();
}

void Collider::JoinWorld() {
    if (!world_ && !HeldOut()) gameObject()->scene()->Service<PhysicsWorld>().AddCollider(*this);
}

// Having no body above holds nothing back.
bool Collider::HeldOut() const {
    const Rigidbody* body = GetComponentInParent<Rigidbody>();
    return body && !body->simulated();
}

void Collider::OnDisable() {
    componentLive_ = false;
    LeaveWorld();
}

void Collider::LeaveWorld() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Without a live component only the flag changes; OnEnable reads it later.
    if (!componentLive_) return;
    if (on)
        JoinWorld();
    else
        LeaveWorld();
}

void Collider::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->RebuildCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world the recorded body answers, even when null; the hierarchy is searched only
    // outside it.
    if (world_) return body_;
    return GetComponentInParent<Rigidbody>();
}

btTransform Collider::bulletPose() const {
    if (object_) return object_->getWorldTransform();
    // With no object of its own, a negative index means the body's pose is used as is. Otherwise
    // the child's offset is applied: an unrotated body at x = 10 with a child at x = 2 gives 12.
    if (childIndex_ < 0) return body_->bulletBody()->getWorldTransform();
    const auto* compound = static_cast<const btCompoundShape*>(body_->bulletBody()->getCollisionShape());
    return body_->bulletBody()->getWorldTransform() * compound->getChildTransform(childIndex_);
}

void Collider::BulletPoseSources(const btTransform*& world, const btTransform*& local) const {
    local = nullptr;
    if (object_) {
        world = &object_->getWorldTransform();
        return;
    }
    world = &body_->bulletBody()->getWorldTransform();
    if (childIndex_ >= 0)
        local = &static_cast<const btCompoundShape*>(body_->bulletBody()->getCollisionShape())
                     ->getChildTransform(childIndex_);
}

Bounds Collider::bounds() const {
    if (!world_) return Bounds(transform()->position(), Vector3::zero());
    btVector3 lo, hi;
    shape_->getAabb(bulletPose(), lo, hi);
    return Bounds::FromMinMax(BulletConvert::FromBt(lo), BulletConvert::FromBt(hi));
}

void Collider::Inspect(Inspector& in) {
    in.Field("enabled", enabled_);
    in.Field("isTrigger", isTrigger_);
}
