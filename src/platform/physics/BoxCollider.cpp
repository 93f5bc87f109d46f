/*
 * Builds a Bullet box from the collider's size and the scale handed in; each setter reports the
 * change through ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Inspector.h"
#include "platform/physics/BulletConvert.h"

namespace {
// Bullet rounds box corners by the margin inside the box; thin boxes need a thinner one.
constexpr float kMaxMargin = 0.04f;
constexpr float kMinHalfExtent = 1e-4f;
} // namespace

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) {
    const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    // Negative sizes or scales are folded to positive, and a flat side keeps a tiny thickness.
    const btVector3 h(std::max(std::fabs(half.x), kMinHalfExtent),
                      std::max(std::fabs(half.y), kMinHalfExtent),
                      std::max(std::fabs(half.z), kMinHalfExtent));
    auto shape = std::make_unique<btBoxShape>(h);
    // Half extents of 0.5, 0.5 and 0.02 give a margin of 0.01 instead of 0.04.
    shape->setMargin(std::min(kMaxMargin, 0.5f * std::min({h.x(), h.y(), h.z()})));
    return shape;
}

// Works without the minimum extent, so a flat box has volume 0.
float BoxCollider::Volume(const Vector3& scale) const {
    const Vector3 s = Vector3::Scale(size_, scale);
    return std::fabs(s.x * s.y * s.z);
}

void BoxCollider::Inspect(Inspector& in) {
    Collider::Inspect(in);
    in.Field("center", center_);
    in.Field("size", size_);
}
