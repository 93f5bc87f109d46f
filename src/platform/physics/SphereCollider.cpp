/*
 * Derives both the Bullet sphere and its volume from one helper, so the two agree for a given
 * scale; the setters store the raw value before they call ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"

namespace {
// A radius of 0.5 under scale (1, 3, 2) gives 1.5. The floor of 1e-4 keeps a zero radius or scale
// from giving a sphere of no size.
float WorldRadius(float radius, const Vector3& scale) {
    return std::max(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
}
} // namespace

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) {
    return std::make_unique<btSphereShape>(WorldRadius(radius_, scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
    const float r = WorldRadius(radius_, scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

void SphereCollider::Inspect(Inspector& in) {
    Collider::Inspect(in);
    in.Field("center", center_);
    in.Field("radius", radius_);
}
