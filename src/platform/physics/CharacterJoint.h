#pragma once
#include "platform/physics/Joint.h"
#include "platform/physics/SoftJointLimit.h"

// A ball joint for ragdoll limbs: twist about `axis` between the low and high limits, swing
// within swing1 (about swingAxis) and swing2 (about the third axis).
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis = Vector3::up();
    SoftJointLimit lowTwistLimit{-20};
    SoftJointLimit highTwistLimit{70};
    SoftJointLimit swing1Limit{40};
    SoftJointLimit swing2Limit{40};

    void Inspect(Inspector& in) override;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(Rigidbody& self, Rigidbody* other) override;
    void ShiftFrameIn(const btRigidBody& body, const Vector3& offset) override;
};
