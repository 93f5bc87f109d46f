/*
 * Turns a scene's static colliders into world-space input for a navigation mesh build, and
 * fingerprints that input. FromScene sorts colliders into carving triggers, solid feeders and the
 * rest; boxes end up in boxes_, meshes in the flat vertices_, triangles_ and areas_ arrays.
 * AddMesh grows the last two in step, so triangle i has its corners from 3 * i and its area at i.
 * Whatever is stored also widens the bounds. Hash reads the arrays as they stand, so it belongs
 * after the last addition.
 */
#include "platform/nav/NavMeshGeometry.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshArea.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"

namespace {
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Each byte is xored in before the multiply, so the result depends on the order of the bytes as
// well as on their values.
class Fnv1a {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    // Takes the object's raw bytes, so it suits only types without padding or pointers; 0.0f and
    // -0.0f hash differently.
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    uint64_t hash() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

bool Feeds(const Collider& c, const NavMeshBuildSettings& settings) {
    return c.enabled() && !c.isTrigger() && !c.attachedRigidbody() &&
           LayerMask::Contains(settings.layerMask, c.gameObject()->layer);
}

// Wants a trigger where Feeds refuses one, and tests its own layer mask, so no collider can pass
// both.
bool Carves(const Collider& c, const NavMeshBuildSettings& settings) {
    return c.enabled() && c.isTrigger() && !c.attachedRigidbody() &&
           LayerMask::Contains(settings.carveLayerMask, c.gameObject()->layer);
}

int AreaOf(const GameObject& object) {
    const NavMeshArea* marked = object.GetComponentInParent<NavMeshArea>();
    return marked ? marked->area : NavMeshArea::Walkable;
}
} // namespace

NavMeshGeometry NavMeshGeometry::FromScene(const Scene& scene, const NavMeshBuildSettings& settings) {
    NavMeshGeometry geometry;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (!collider) continue;
            if (Carves(*collider, settings)) {
                // Only box triggers carve; one of another shape is passed over by the continue
                // below.
                if (const auto* volume = dynamic_cast<const BoxCollider*>(collider))
                    geometry.AddBox(*object->transform(), volume->center(), volume->size(),
                                    NavMeshArea::NotWalkable);
                continue;
            }
            if (!Feeds(*collider, settings)) continue;
            const int area = AreaOf(*object);
            if (const auto* box = dynamic_cast<const BoxCollider*>(collider))
                geometry.AddBox(*object->transform(), box->center(), box->size(), area);
            else if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider))
                geometry.AddMesh(*object->transform(), mesh->vertices(), mesh->indices(), area);
        }
    }
    return geometry;
}

void NavMeshGeometry::Encapsulate(const Vector3& v) {
    // The first point replaces the zero defaults; merging with them would stretch the bounds to
    // the world origin.
    if (!hasBounds_) {
        min_ = max_ = v;
        hasBounds_ = true;
        return;
    }
    min_ = Vector3(std::min(min_.x, v.x), std::min(min_.y, v.y), std::min(min_.z, v.z));
    max_ = Vector3(std::max(max_.x, v.x), std::max(max_.y, v.y), std::max(max_.z, v.z));
}

// Returns the new vertex's index, counted in vertices and not in floats: with 9 floats stored, the
// insert makes 12 and the result is 12 / 3 - 1 = 3.
int NavMeshGeometry::AddVertex(const Vector3& v) {
    Encapsulate(v);
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3) - 1;
}

// Measures the box after the transform: the centre and three face centres are transformed, and the
// differences give axes and half extents with scale already in them. A size.x of 4 under a scale
// of 2 gives an edge of length 4, so half[0] is 4 and axis[0] has length 1.
void NavMeshGeometry::AddBox(const Transform& t, const Vector3& center, const Vector3& size, int area) {
    Box box;
    box.center = t.TransformPoint(center);
    box.area = area;
    const Vector3 local[3] = {Vector3(size.x * 0.5f, 0, 0), Vector3(0, size.y * 0.5f, 0),
                              Vector3(0, 0, size.z * 0.5f)};
    for (int i = 0; i < 3; ++i) {
        const Vector3 edge = t.TransformPoint(center + local[i]) - box.center;
        box.half[i] = edge.magnitude();
        box.axis[i] = box.half[i] > 0 ? edge * (1 / box.half[i]) : Vector3::zero();
    }
    // A box flat along some axis has no volume to fill; it is dropped before it can touch the
    // bounds or the list.
    if (box.half[0] <= 0 || box.half[1] <= 0 || box.half[2] <= 0) return;
    // The bits of i pick the sign along each axis, which visits all eight corners: i = 5 is +axis
    // 0, -axis 1, +axis 2.
    for (int i = 0; i < 8; ++i)
        Encapsulate(box.center + box.axis[0] * (box.half[0] * ((i & 1) ? 1.0f : -1.0f)) +
                    box.axis[1] * (box.half[1] * ((i & 2) ? 1.0f : -1.0f)) +
                    box.axis[2] * (box.half[2] * ((i & 4) ? 1.0f : -1.0f)));
    boxes_.push_back(box);
}

// Mesh triangles are taken as facing up where they can be walked on: a downward normal is flipped.
void NavMeshGeometry::AddMesh(const Transform& t, const std::vector<Vector3>& vertices,
                              const std::vector<int>& indices, int area) {
    // Read before the vertices go in: the mesh's own indices start at 0 and are shifted by this to
    // point into the shared array.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vector3& v : vertices)
        AddVertex(t.TransformPoint(v));
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Tested against this mesh's count before the shift, since a bad index plus base could
        // land on another mesh's vertex. Only the one triangle is dropped.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        const auto at = [&](int k) {
            const size_t o = static_cast<size_t>(base + k) * 3;
            return Vector3(vertices_[o], vertices_[o + 1], vertices_[o + 2]);
        };
        // The test uses world positions, so mirrored or turned meshes come out right too. With a =
        // (0,0,0), b = (1,0,0), c = (0,0,1) the normal's y is -1, and b and c change places.
        if (Cross(at(b) - at(a), at(c) - at(a)).y < 0) std::swap(b, c);
        triangles_.insert(triangles_.end(), {base + a, base + b, base + c});
        areas_.push_back(area);
    }
}

uint64_t NavMeshGeometry::Hash(const NavMeshBuildSettings& s) const {
    Fnv1a h;
    for (const Box& b : boxes_) {
        h.Value(b.center);
        for (int i = 0; i < 3; ++i) {
            h.Value(b.axis[i]);
            h.Value(b.half[i]);
        }
        h.Value(b.area);
    }
    h.Bytes(vertices_.data(), vertices_.size() * sizeof(float));
    h.Bytes(triangles_.data(), triangles_.size() * sizeof(int));
    h.Bytes(areas_.data(), areas_.size() * sizeof(int));
    // A setting that affects the build has to be hashed here or below, or a mesh cached under its
    // old value would still match the key.
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        h.Value(f);
    h.Value(s.tileSize);
    h.Value(s.layerMask);
    h.Value(s.carveLayerMask);
    return h.hash();
}
