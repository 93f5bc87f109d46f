#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;
class PhysicsWorld;
class Rigidbody;

// A collision volume on the object's transform. Without a body above it, it is static. A trigger
// reports overlaps and never pushes. Its layer is the object's layer.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // World-space box around the collider; empty (at the object's position) while not in a world.
    Bounds bounds() const;
    // The body this collider moves with: the nearest on its object or a parent.
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in the simulation (enabled on an active object).
    bool inWorld() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& in) override;

    // Engine side: the shape in world units for the given scale, centred on the collider's centre.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) = 0;
    // Centre in the object's local space, before scale.
    virtual Vector3 localCenter() const = 0;
    // Volume in world units, for the body's centre of mass.
    virtual float Volume(const Vector3& scale) const = 0;
    // A static mesh cannot be part of a moving body's compound.
    virtual bool staticOnly() const { return false; }
    // Null for a solid collider of a body (it is a child of the body's compound).
    btCollisionObject* bulletObject() const { return object_.get(); }
    btCollisionShape* bulletShape() const { return shape_.get(); }
    // The body the world attached this collider to (null for a static collider).
    Rigidbody* attachedBodyInWorld() const { return body_; }
    int builtLayer() const { return builtLayer_; }
    // Creation order: contact messages go out in this order, the same in every run.
    uint64_t serial() const { return serial_; }
    // The collider's pose in the world as the simulation has it.
    btTransform bulletPose() const;
    // Where bulletPose() comes from: a world pose, times a local one when `local` is set. Both stay
    // valid until the collider or its body's compound is rebuilt.
    void BulletPoseSources(const btTransform*& world, const btTransform*& local) const;

protected:
    // Concrete colliders call this when a dimension changes.
    void ShapeChanged();
    // Takes the collider out of its world now (a derived destructor whose data the shape uses).
    void LeaveWorld();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class StandaloneColliders;
    friend class WorldQueryTrees;

    void JoinWorld();
    // The body it would ride on is out of the simulation.
    bool HeldOut() const;

    bool enabled_ = true;
    bool isTrigger_ = false;
    bool componentLive_ = false;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    // Static and trigger colliders have their own object; solid colliders of a body are a child
    // shape of its compound.
    std::unique_ptr<btCollisionObject> object_;
    // What the shape and filter were built from, to notice changes at sync.
    Vector3 builtScale_;
    int builtLayer_ = 0;
    const Transform* builtParent_ = nullptr;
    uint64_t syncedStamp_ = 0;
    int childIndex_ = -1;
    uint64_t serial_ = 0;
    // A static collider that has moved is queried with the moving ones from then on.
    bool moves_ = false;
    // Its place in the world's moving query tree (-1 when not in it).
    int movingSlot_ = -1;
    // Its places in the world's list of colliders and in its list of standalone ones (-1: none).
    int worldIndex_ = -1;
    int standaloneIndex_ = -1;
};
