/*
 * Builds a Bullet hinge from the joint's anchor, axis and limits. CreateConstraint makes one world
 * frame, reorders it for Bullet and expresses it in the frame of each linked body. ShiftFrameIn
 * and angle later work on that same constraint; their cast to btHingeConstraint holds because
 * CreateConstraint makes nothing else.
 */
#include "platform/physics/HingeJoint.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/JointFrame.h"

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(Rigidbody& self, Rigidbody* other) {
    // The side axis should not run along the hinge axis: axis (0, 1, 0) takes right, axis (1, 0,
    // 0) takes up.
    const Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right();
    btTransform frame = JointFrame::World(*transform(), anchor, axis, side);
    // Bullet's hinge turns about the frame's z axis: reorder the axes to (y, z, x).
    const btMatrix3x3& m = frame.getBasis();
    const btVector3 x = m.getColumn(0), y = m.getColumn(1), z = m.getColumn(2);
    // The matrix is filled row by row, so its columns are y, z, x. This cyclic order keeps the
    // frame right-handed, which swapping two axes would not.
    frame.setBasis(btMatrix3x3(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z()));
    const btTransform frameSelf = JointFrame::InBody(*self.bulletBody(), frame);
    std::unique_ptr<btHingeConstraint> c;
    if (other)
        c = std::make_unique<btHingeConstraint>(*self.bulletBody(), *other->bulletBody(), frameSelf,
                                                JointFrame::InBody(*other->bulletBody(), frame));
    else
        c = std::make_unique<btHingeConstraint>(*self.bulletBody(), frameSelf);
    if (useLimits) c->setLimit(limits.min * Mathf::Deg2Rad, limits.max * Mathf::Deg2Rad);
    return c;
}

void HingeJoint::ShiftFrameIn(const btRigidBody& body, const Vector3& offset) {
    // Needs a built constraint, unlike angle(), which gives 0 without one.
    JointFrame::Shift(static_cast<btHingeConstraint&>(*bulletConstraint()), body,
                      BulletConvert::ToBt(offset));
}

float HingeJoint::angle() const {
    auto* hinge = static_cast<btHingeConstraint*>(bulletConstraint());
    return hinge ? hinge->getHingeAngle() * Mathf::Rad2Deg : 0.0f;
}

void HingeJoint::Inspect(Inspector& in) {
    Joint::Inspect(in);
    in.Field("useLimits", useLimits);
    in.Field("min", limits.min);
    in.Field("max", limits.max);
    in.Field("angle", angle());
}
