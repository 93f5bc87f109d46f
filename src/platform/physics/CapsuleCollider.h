#pragma once
#include "platform/physics/Collider.h"

// A capsule along a local axis (0 = x, 1 = y, 2 = z); `height` is end to end, caps included, and
// never less than the diameter.
class CapsuleCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    Vector3 localCenter() const override { return center_; }
    float Volume(const Vector3& scale) const override;
    void Inspect(Inspector& in) override;

private:
    // World radius and half the distance between the cap centres.
    void WorldDimensions(const Vector3& scale, float& radius, float& halfSegment) const;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};
