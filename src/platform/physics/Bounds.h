/*
 * Stores a box as centre and half size, deriving its corners on demand.
 */
#pragma once
#include "platform/core/Vector3.h"

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    // Takes the full size and halves it: a size of 4 gives extents of 2. FromMinMax therefore
    // passes max - min unhalved.
    Bounds(const Vector3& center_, const Vector3& size_) : center(center_), extents(size_ * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, max - min};
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& other);
};
