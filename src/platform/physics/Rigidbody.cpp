/*
 * Ties a component's mass, drag, constraints, velocity and pose to a Bullet body that exists while
 * the component is in a physics world. Most setters store the value first and then push it to the
 * body, so a setting made outside a world is kept in the fields. Reads go the other way: velocity
 * comes from the body when there is one, and pose comes from it unless the transform has moved
 * since the last sync. Bullet's pose sits at the centre of mass, so pose code converts through
 * comOffset_. Joining adds the body before its colliders and joints, and leaving takes them out in
 * the opposite order.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// Gives a multiplier, 0 for a frozen axis and 1 for a free one, so constraints can be applied by
// plain multiplication.
float Axis(RigidbodyConstraints c, RigidbodyConstraints frozen) {
    return HasConstraint(c, frozen) ? 0.0f : 1.0f;
}
} // namespace

Rigidbody::Rigidbody() = default;

// The world refers to the body, so a body still in one has to be taken out before its memory goes.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    // Set even when simulated_ is false, so that a later SetSimulated(true) knows it may join at
    // once.
    live_ = true;
    if (!world_ && simulated_) gameObject()->scene()->Service<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    live_ = false;
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetSimulated(bool on) {
    if (on == simulated_) return;
    simulated_ = on;
    // While the component is not live, the flag alone changes, and OnEnable reads it later.
    if (!live_) return;
    if (on)
        JoinSimulation();
    else
        LeaveSimulation();
}

// Joints and riders go first, so none of them moves over to a body further up on the way out.
void Rigidbody::LeaveSimulation() {
    if (!world_) return;
    PhysicsWorld& world = *world_;
    // Joints of another world, or of none, are skipped, as they are not this world's to remove.
    for (Joint* joint : gameObject()->GetComponents<Joint>())
        if (joint->world_ == &world) world.RemoveJoint(*joint);
    // The search also reaches colliders under nested bodies. The body_ test leaves those in the
    // world with their own body.
    for (Collider* collider : gameObject()->GetComponentsInChildren<Collider>())
        if (collider->world_ == &world && collider->body_ == this) world.RemoveCollider(*collider);
    world.RemoveBody(*this);
    // Cleared after the removal, so velocity() and angularVelocity() read zero from here on,
    // whatever the fields held before.
    velocity_ = angularVelocity_ = Vector3::zero();
}

void Rigidbody::JoinSimulation() {
    PhysicsWorld& world = gameObject()->scene()->Service<PhysicsWorld>();
    if (!world_) world.AddBody(*this);
    // Takes live, enabled colliders that are not in a world yet and whose body, looked up through
    // their parents, is this one. Without that last test a nested body's colliders would be added
    // from here too.
    for (Collider* collider : gameObject()->GetComponentsInChildren<Collider>())
        if (collider->componentLive_ && collider->enabled_ && !collider->world_ &&
            collider->GetComponentInParent<Rigidbody>() == this)
            world.AddCollider(*collider);
    for (Joint* joint : gameObject()->GetComponents<Joint>())
        if (joint->live_ && !joint->world_) world.AddJoint(*joint);
}

// ---- settings ----

void Rigidbody::SetMass(float mass) {
    // Bullet treats mass 0 as immovable and AddForce divides by mass_, so zero, negative and NaN
    // input all end up as 1e-7.
    mass_ = mass > 1e-7f ? mass : 1e-7f;
    if (body_) ApplyMassProperties();
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (!body_) return;
    ApplyGravity();
    // A sleeping body is not integrated, so without this it would keep hanging where gravity had
    // been off.
    if (on) Wake();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (!body_) return;
    // A body changing kind starts at rest, as one moved by its transform has no velocity of its own.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Runs after isKinematic_ has its new value, so the body goes back in as its new kind. The
    // Wake that follows acts just when that kind is dynamic.
    world_->ReinsertBody(*this);
    Wake();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag > 0 ? drag : 0;
    // The world's slot holds its own copy of the drag, so changing drag_ alone would not reach it.
    if (world_) world_->SlotOf(*this).drag = drag_;
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag > 0 ? drag : 0;
    if (world_) world_->SlotOf(*this).angularDrag = angularDrag_;
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (!body_) return;
    ApplyFactors();
    // Bullet's factors scale forces and impulses, not a velocity the body already has. It is
    // filtered here once: (3, -2, 0) with FreezePositionY becomes (3, 0, 0).
    body_->setLinearVelocity(BulletConvert::ToBt(FactorVelocity(velocity())));
    body_->setAngularVelocity(BulletConvert::ToBt(FactorAngular(angularVelocity())));
}

void Rigidbody::ApplyMassProperties() {
    btRigidBody& body = *body_;
    if (isKinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks massless bodies static; a kinematic one must stay a moving object.
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = body.getCollisionShape();
        // A compound without children has no extent to compute an inertia from, and a zero inertia
        // would make Bullet refuse to turn the body. It gets 0.1 * mass about each axis instead,
        // as a solid sphere of radius 0.5 has: mass 5 gives 0.5.
        if (shape != compound_.get() || compound_->getNumChildShapes() > 0)
            shape->calculateLocalInertia(mass_, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass_);
        body.setMassProps(mass_, inertia);
    }
    // The world-axes inverse inertia, which AddTorque reads, is derived from the local one and
    // would stay at its old value until Bullet next refreshed it.
    body.updateInertiaTensor();
    ApplyFactors();
}

void Rigidbody::ApplyFactors() {
    using RC = RigidbodyConstraints;
    const RC c = constraints_;
    body_->setLinearFactor(
        btVector3(Axis(c, RC::FreezePositionX), Axis(c, RC::FreezePositionY), Axis(c, RC::FreezePositionZ)));
    body_->setAngularFactor(
        btVector3(Axis(c, RC::FreezeRotationX), Axis(c, RC::FreezeRotationY), Axis(c, RC::FreezeRotationZ)));
}

void Rigidbody::ApplyGravity() {
    btRigidBody& body = *body_;
    if (useGravity_) {
        // With the flag cleared, Bullet may hand the world's gravity to this body again. With it
        // set, adding the body to a world does not overwrite the zero gravity given below.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(BulletConvert::ToBt(Physics::gravity()));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::ApplyKinematicFlags() {
    btRigidBody& body = *body_;
    if (isKinematic_) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps Bullet from putting the body to sleep. The forced call is also what lets the other
        // branch leave this state, since the plain setter refuses to.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
}

// Bullet does not wake a sleeping body when its velocity or forces change, so the methods that
// change them call this. Kinematic bodies are left out, as they do not sleep.
void Rigidbody::Wake() {
    if (body_ && !isKinematic_) body_->activate(true);
}

// For velocities written straight into the body, which bypass Bullet's own linear factor.
Vector3 Rigidbody::FactorVelocity(const Vector3& v) const {
    using RC = RigidbodyConstraints;
    return {v.x * Axis(constraints_, RC::FreezePositionX), v.y * Axis(constraints_, RC::FreezePositionY),
            v.z * Axis(constraints_, RC::FreezePositionZ)};
}

Vector3 Rigidbody::FactorAngular(const Vector3& w) const {
    using RC = RigidbodyConstraints;
    return {w.x * Axis(constraints_, RC::FreezeRotationX), w.y * Axis(constraints_, RC::FreezeRotationY),
            w.z * Axis(constraints_, RC::FreezeRotationZ)};
}

// ---- motion ----

Vector3 Rigidbody::velocity() const {
    return body_ ? BulletConvert::FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Without a body the value is stored unfiltered, even for a kinematic one. With a body, a
    // kinematic one ignores the call.
    if (!body_) {
        velocity_ = v;
        return;
    }
    if (isKinematic_) return;
    body_->setLinearVelocity(BulletConvert::ToBt(FactorVelocity(v)));
    Wake();
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? BulletConvert::FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(BulletConvert::ToBt(FactorAngular(w)));
    Wake();
}

bool Rigidbody::TransformMovedSinceSync() const {
    // Needs world_ to be set, so callers test body_ first. A stamp equal to the synced one counts
    // as not moved.
    return transform()->hierarchyChangeStamp() > world_->SlotOf(*this).syncedStamp;
}

Vector3 Rigidbody::stepStartVelocity() const {
    return world_ ? world_->SlotOf(*this).startVelocity : Vector3::zero();
}

Vector3 Rigidbody::position() const {
    if (!body_ || TransformMovedSinceSync()) return transform()->position();
    const btTransform& pose = body_->getWorldTransform();
    // Takes the rotated offset off the centre of mass: origin (5, 2, 0), offset (0, 1, 0) and no
    // rotation give (5, 1, 0).
    return BulletConvert::FromBt(pose.getOrigin()) - BulletConvert::FromBt(pose.getRotation()) * comOffset_;
}

Quaternion Rigidbody::rotation() const {
    if (!body_ || TransformMovedSinceSync()) return transform()->rotation();
    return BulletConvert::FromBt(body_->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    if (!body_) return;
    const Quaternion rot = rotation();
    // The reverse of position(): the rotated offset is added, since Bullet wants the centre of
    // mass.
    btTransform pose = BulletConvert::Pose(p + rot * comOffset_, rot);
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    // Refreshes the broadphase box now, so the body can be found at its new place before the next
    // step.
    world_->dynamicsWorld().updateSingleAabb(body_.get());
    world_->BodyMoved(*this);
    Wake();
}

void Rigidbody::SetRotation(const Quaternion& q) {
    // Read before the transform turns, because afterwards position() would answer from the
    // transform and not from the body. The body turns about this point, not about its centre of
    // mass.
    const Vector3 p = position();
    transform()->SetRotation(q);
    if (!body_) return;
    btTransform pose = BulletConvert::Pose(p + q * comOffset_, q);
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    world_->dynamicsWorld().updateSingleAabb(body_.get());
    world_->BodyMoved(*this);
    Wake();
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!body_) {
        transform()->SetPosition(p);
        return;
    }
    // The target waits for the step, and a second call before then replaces it. Position and
    // rotation have separate flags, so one can be queued without the other.
    movePosition_ = p;
    hasMovePosition_ = true;
    world_->SlotOf(*this).moveQueued = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!body_) {
        transform()->SetRotation(q);
        return;
    }
    moveRotation_ = q;
    hasMoveRotation_ = true;
    world_->SlotOf(*this).moveQueued = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    if (!body_) {
        // Not simulated yet: forces wait for the first step, impulses change the velocity now.
        switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call, so a later SetMass does not rescale what is
            // already pending.
            pendingForce_ += force * mass_;
            break;
        case ForceMode::Impulse:
            velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
        }
        return;
    }
    const btVector3 f = BulletConvert::ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        body_->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Multiplying by mass cancels Bullet's division by it: acceleration 3 on mass 4 is applied
        // as force 12.
        body_->applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        body_->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Writes the velocity directly, so the constraints have to be applied by hand, while the
        // other modes get them from Bullet's linear factor.
        body_->setLinearVelocity(body_->getLinearVelocity() + BulletConvert::ToBt(FactorVelocity(force)));
        break;
    }
    Wake();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    if (!body_) {
        if (mode == ForceMode::Force) pendingTorque_ += torque;
        if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
        return;
    }
    const btVector3 t = BulletConvert::ToBt(torque);
    // Inertia in world axes, for the modes that ignore it.
    const btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().determinant() != 0
                                    ? body_->getInvInertiaTensorWorld().inverse()
                                    : btMatrix3x3::getIdentity();
    switch (mode) {
    case ForceMode::Force:
        body_->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Bullet later multiplies by the inverse inertia, which gives t back: inertia 2 and
        // acceleration 3 make torque 6. When the inverse cannot be inverted, t goes in as a plain
        // torque.
        body_->applyTorque(inertia * t);
        break;
    case ForceMode::Impulse:
        body_->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body_->setAngularVelocity(body_->getAngularVelocity() + BulletConvert::ToBt(FactorAngular(torque)));
        break;
    }
    Wake();
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    AddForce(force, mode);
    // Measured from the centre of mass, so a force through it adds no turn. A force (0, 0, 10)
    // applied 2 units along x gives torque (0, -20, 0).
    const Vector3 arm = position - worldCenterOfMass();
    AddTorque(Vector3::Cross(arm, force), mode);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (body_ && !TransformMovedSinceSync())
        return BulletConvert::FromBt(body_->getWorldTransform().getOrigin());
    return transform()->position() + transform()->rotation() * comOffset_;
}

bool Rigidbody::IsSleeping() const {
    return body_ && !isKinematic_ && !body_->isActive();
}

void Rigidbody::WakeUp() {
    Wake();
}

// ---- inspection ----

void Rigidbody::Inspect(Inspector& in) {
    in.Field("mass", mass_);
    // Read through the accessor, because velocity_ is not kept up to date while a body exists.
    in.Field("velocity", velocity());
    in.Field("angularVelocity", angularVelocity());
    in.Field("useGravity", useGravity_);
    in.Field("isKinematic", isKinematic_);
    in.Field("drag", drag_);
    in.FieldEnum("constraints", constraints_);
}

bool Rigidbody::TraceVelocity(Vector3& out) const {
    out = velocity();
    return true;
}
