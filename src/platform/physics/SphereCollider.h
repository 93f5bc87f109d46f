/*
 * Holds a sphere's centre and radius unscaled; the scale arrives as an argument whenever a shape
 * or volume is wanted.
 */
#pragma once
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    // The largest scale axis scales the radius.
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    // The offset is not part of the shape, so it has to reach Bullet through the pose.
    Vector3 localCenter() const override { return center_; }
    float Volume(const Vector3& scale) const override;
    void Inspect(Inspector& in) override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};
