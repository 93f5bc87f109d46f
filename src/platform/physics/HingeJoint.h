#pragma once
#include "platform/physics/Joint.h"
#include "platform/physics/JointLimits.h"

// Turns about `axis` through `anchor`, within `limits` when useLimits is set.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    JointLimits limits;

    // Current angle in degrees.
    float angle() const;
    void Inspect(Inspector& in) override;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(Rigidbody& self, Rigidbody* other) override;
    void ShiftFrameIn(const btRigidBody& body, const Vector3& offset) override;
};
