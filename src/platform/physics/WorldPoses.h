#pragma once
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// Poses and scales as the physics world hands them to Bullet.
namespace WorldPoses {
inline Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

inline bool SameScale(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) <= 1e-6f * (1 + std::fabs(a.x)) &&
           std::fabs(a.y - b.y) <= 1e-6f * (1 + std::fabs(a.y)) &&
           std::fabs(a.z - b.z) <= 1e-6f * (1 + std::fabs(a.z));
}

inline btTransform ColliderWorldPose(const Collider& c) {
    const Transform* t = c.transform();
    return BulletConvert::Pose(t->TransformPoint(c.localCenter()), t->rotation());
}

// The body's frame in Bullet: the transform's pose moved to the centre of mass.
inline btTransform BodyPose(const Rigidbody& b, const Vector3& position, const Quaternion& rotation) {
    return BulletConvert::Pose(position + rotation * b.comOffset(), rotation);
}
} // namespace WorldPoses
