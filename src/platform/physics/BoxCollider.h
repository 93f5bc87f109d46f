/*
 * A box collider with its centre and size in local space; scale comes in as an argument, and
 * changes go through setters so that the shape can follow.
 */
#pragma once
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    Vector3 localCenter() const override { return center_; }
    float Volume(const Vector3& scale) const override;
    void Inspect(Inspector& in) override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};
