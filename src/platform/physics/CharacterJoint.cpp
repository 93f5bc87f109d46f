#include "platform/physics/CharacterJoint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/JointFrame.h"

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(Rigidbody& self, Rigidbody* other) {
    // Bullet twists about x symmetrically and swings about z (swing 1) and y (swing 2): the
    // frame is turned to the middle of the twist range so that low and high limits both hold.
    const float mid = (lowTwistLimit.limit + highTwistLimit.limit) * 0.5f;
    const float twistSpan = std::fabs(highTwistLimit.limit - lowTwistLimit.limit) * 0.5f;
    btTransform frame = JointFrame::World(*transform(), anchor, axis, swingAxis);
    btTransform frameSelf = JointFrame::InBody(*self.bulletBody(), frame);
    btTransform twisted = frame;
    twisted.setBasis(frame.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid * Mathf::Deg2Rad)));
    // Bullet's one-body cone joint pins to the world origin: the world side is its fixed body.
    btRigidBody& parent = other ? *other->bulletBody() : btTypedConstraint::getFixedBody();
    auto c = std::make_unique<btConeTwistConstraint>(parent, *self.bulletBody(),
                                                     JointFrame::InBody(parent, twisted), frameSelf);
    c->setLimit(std::max(swing1Limit.limit, 0.0f) * Mathf::Deg2Rad,
                std::max(swing2Limit.limit, 0.0f) * Mathf::Deg2Rad, twistSpan * Mathf::Deg2Rad);
    return c;
}

void CharacterJoint::ShiftFrameIn(const btRigidBody& body, const Vector3& offset) {
    JointFrame::Shift(static_cast<btConeTwistConstraint&>(*bulletConstraint()), body,
                      BulletConvert::ToBt(offset));
}

void CharacterJoint::Inspect(Inspector& in) {
    Joint::Inspect(in);
    in.Field("swingAxis", swingAxis);
    in.Field("lowTwistLimit", lowTwistLimit.limit);
    in.Field("highTwistLimit", highTwistLimit.limit);
    in.Field("swing1Limit", swing1Limit.limit);
    in.Field("swing2Limit", swing2Limit.limit);
}
