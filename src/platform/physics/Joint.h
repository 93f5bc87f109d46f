#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Rigidbody.h"

class btTypedConstraint;
class btRigidBody;

// Links the body on this object to `connectedBody` (or to the world when that is empty). Anchor
// and axes are in this object's local space. Settings are read when the joint links its bodies:
// when it goes live, when connectedBody changes (noticed at the next step) and on Rebuild(); call
// Rebuild() after changing the others on a live joint. The joint stays put on its bones when a
// body's colliders change its centre of mass. Linked bodies do not collide with each other unless
// enableCollision is set.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis = Vector3::right();
    bool enableCollision = false;

    void Rebuild();
    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& in) override;

    btTypedConstraint* bulletConstraint() const { return constraint_.get(); }

protected:
    // Builds the constraint between the two Bullet bodies; `other` may be null (the world).
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(Rigidbody& self, Rigidbody* other) = 0;
    // Moves the constraint's frame in `body` by `offset` (body axes), the other frame left alone.
    virtual void ShiftFrameIn(const btRigidBody& body, const Vector3& offset) = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // Its body is out of the simulation (the joint waits for it to come back).
    bool HeldOut() const;

    bool live_ = false;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    // The Bullet bodies the constraint was built between, to notice when one goes away.
    btRigidBody* attachedSelf_ = nullptr;
    btRigidBody* attachedOther_ = nullptr;
};
