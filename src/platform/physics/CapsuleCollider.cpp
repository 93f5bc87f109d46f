/*
 * Builds a Bullet capsule along the chosen axis and computes its volume, both from WorldDimensions
 * so that they agree on size.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped because the value indexes the scale's components.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::WorldDimensions(const Vector3& scale, float& radius, float& halfSegment) const {
    // The axis scales the height; the larger of the other two scales the radius.
    const float axisScale = scale[direction_];
    const float sideScale = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    radius = std::max(std::fabs(radius_) * sideScale, 1e-4f);
    // Height includes the caps, so a radius comes off each half: height 2 and radius 0.5 leave
    // 0.5. Height 0.6 would leave -0.2, which becomes 0, a sphere.
    halfSegment = std::max(std::fabs(height_) * axisScale * 0.5f - radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) {
    float r, half;
    WorldDimensions(scale, r, half);
    switch (direction_) {
    case 0:
        // Bullet's height is the distance between the cap centres, not end to end.
        return std::make_unique<btCapsuleShapeX>(r, 2 * half);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, 2 * half);
    default:
        return std::make_unique<btCapsuleShape>(r, 2 * half);
    }
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r, half;
    WorldDimensions(scale, r, half);
    // A cylinder of length 2 * half plus one sphere made of the two caps, with PI * r * r taken
    // out of both.
    return Mathf::PI * r * r * (2 * half + 4.0f / 3.0f * r);
}

void CapsuleCollider::Inspect(Inspector& in) {
    Collider::Inspect(in);
    in.Field("center", center_);
    in.Field("radius", radius_);
    in.Field("height", height_);
    in.Field("direction", direction_);
}
