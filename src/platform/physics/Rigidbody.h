#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

class btRigidBody;
class btCompoundShape;
class Collider;
class PhysicsWorld;

// A simulated body. Its colliders are the ones on its object and on children that have no body of
// their own. A dynamic body writes its transform after each step; a kinematic one follows its
// transform (or MovePosition). Moving the transform of a dynamic body teleports it.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // Each step v <- v / (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // How far ahead of its motion Bullet's broadphase keeps the body's box, as a share of the box's
    // size. A body that crosses open ground on its own (a car) looks for new pairs every few steps
    // instead of every step with 0.5; in a pile every stretch is one more pair to work on, so the
    // default is 0. Bodies moved by their transform are always stretched (StretchingBroadphase).
    float broadphaseStretch() const { return broadphaseStretch_; }
    void SetBroadphaseStretch(float share) { broadphaseStretch_ = share > 0 ? share : 0; }
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    // Out of the simulation, the body, the colliders that ride on it (on its object and on children
    // without a body of their own) and the joints on its object leave the physics world: no step,
    // no contacts, no queries, no cost, whatever moves their transforms. Back in, they rejoin where
    // their transforms are, at rest. For the ragdoll bones of a living character, which its
    // animation moves.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);

    // The body's pose in the simulation; a transform moved since the last step counts at once, as
    // the next step places the body there.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Moves the body there during the next step: a kinematic body sweeps (pushing what is in the
    // way), a dynamic one is placed.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // The force in the body's own axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    Vector3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    void Inspect(Inspector& in) override;
    bool TraceVelocity(Vector3& out) const override;

    void OnEnable() override;
    void OnDisable() override;

    // Engine side (joints, the vehicle kit): null while the body is not in a world.
    btRigidBody* bulletBody() const { return body_.get(); }
    PhysicsWorld* world() const { return world_; }
    // Centre of mass relative to the transform's position, in the transform's rotated frame.
    const Vector3& comOffset() const { return comOffset_; }
    // Velocity at the start of the last step: what a collision reports.
    Vector3 stepStartVelocity() const;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class BodySlots;
    friend class WorldQueryTrees;

    void ApplyMassProperties();
    void ApplyFactors();
    void ApplyGravity();
    void ApplyKinematicFlags();
    Vector3 FactorVelocity(const Vector3& v) const;
    Vector3 FactorAngular(const Vector3& w) const;
    void Wake();
    bool TransformMovedSinceSync() const;
    void LeaveSimulation();
    void JoinSimulation();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float broadphaseStretch_ = 0;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool simulated_ = true;
    bool live_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Held while the body is out of a world (not yet enabled, or disabled).
    Vector3 velocity_;
    Vector3 angularVelocity_;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;
    // Centre of mass in the transform's rotated frame (world units).
    Vector3 comOffset_;
    // Forces asked for before the body joined a world, applied in its first step.
    Vector3 pendingForce_;
    Vector3 pendingTorque_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    // The body's place in its world's slots (-1 while not in a world).
    int slot_ = -1;
};
