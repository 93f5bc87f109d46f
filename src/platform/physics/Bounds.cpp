/*
 * Tests and grows boxes held as centre and half size; faces count as inside, so boxes that merely
 * touch intersect.
 */
#include "platform/physics/Bounds.h"

#include <cmath>

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 d = center - other.center;
    return std::fabs(d.x) <= extents.x + other.extents.x && std::fabs(d.y) <= extents.y + other.extents.y &&
           std::fabs(d.z) <= extents.z + other.extents.z;
}

// Goes through the corners because growing one side moves the centre too: 0..2 taken to 4 has
// centre 2.
void Bounds::Encapsulate(const Vector3& p) {
    *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}
