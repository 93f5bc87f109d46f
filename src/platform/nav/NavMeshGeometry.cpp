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

float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

class Fnv1a {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    uint64_t hash() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

bool Feeds(const Collider& c, const NavMeshBuildSettings& settings) {
    return c.enabled() && !c.isTrigger() && !c.attachedRigidbody() &&
           LayerMask::Contains(settings.layerMask, c.gameObject()->layer);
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
            if (!collider || !Feeds(*collider, settings)) continue;
            const int area = AreaOf(*object);
            if (const auto* box = dynamic_cast<const BoxCollider*>(collider))
                geometry.AddBox(*object->transform(), box->center(), box->size(), area);
            else if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider))
                geometry.AddMesh(*object->transform(), mesh->vertices(), mesh->indices(), area);
        }
    }
    return geometry;
}

int NavMeshGeometry::AddVertex(const Vector3& v) {
    if (vertices_.empty()) {
        min_ = max_ = v;
    } else {
        min_ = Vector3(std::min(min_.x, v.x), std::min(min_.y, v.y), std::min(min_.z, v.z));
        max_ = Vector3(std::max(max_.x, v.x), std::max(max_.y, v.y), std::max(max_.z, v.z));
    }
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3) - 1;
}

// Twelve triangles wound so their normals point out of the box, whatever the transform's
// rotation or mirroring: the build only walks on faces whose normal points up.
void NavMeshGeometry::AddBox(const Transform& t, const Vector3& center, const Vector3& size, int area) {
    int corner[8];
    Vector3 world[8];
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(center.x + size.x * ((i & 1) ? 0.5f : -0.5f),
                            center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                            center.z + size.z * ((i & 4) ? 0.5f : -0.5f));
        world[i] = t.TransformPoint(local);
        corner[i] = AddVertex(world[i]);
    }
    const Vector3 middle = t.TransformPoint(center);
    // Each face as four corners around it.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            const Vector3 normal = Cross(world[tri[1]] - world[tri[0]], world[tri[2]] - world[tri[0]]);
            const Vector3 outward = (world[tri[0]] + world[tri[1]] + world[tri[2]]) * (1.0f / 3) - middle;
            const bool flip = Dot(normal, outward) < 0;
            triangles_.insert(triangles_.end(), {corner[tri[0]], corner[flip ? tri[2] : tri[1]],
                                                 corner[flip ? tri[1] : tri[2]]});
            areas_.push_back(area);
        }
    }
}

// Mesh triangles are taken as facing up where they can be walked on: a downward normal is flipped.
void NavMeshGeometry::AddMesh(const Transform& t, const std::vector<Vector3>& vertices,
                              const std::vector<int>& indices, int area) {
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vector3& v : vertices)
        AddVertex(t.TransformPoint(v));
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        const auto at = [&](int k) {
            const size_t o = static_cast<size_t>(base + k) * 3;
            return Vector3(vertices_[o], vertices_[o + 1], vertices_[o + 2]);
        };
        if (Cross(at(b) - at(a), at(c) - at(a)).y < 0) std::swap(b, c);
        triangles_.insert(triangles_.end(), {base + a, base + b, base + c});
        areas_.push_back(area);
    }
}

uint64_t NavMeshGeometry::Hash(const NavMeshBuildSettings& s) const {
    Fnv1a h;
    h.Bytes(vertices_.data(), vertices_.size() * sizeof(float));
    h.Bytes(triangles_.data(), triangles_.size() * sizeof(int));
    h.Bytes(areas_.data(), areas_.size() * sizeof(int));
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        h.Value(f);
    h.Value(s.tileSize);
    h.Value(s.layerMask);
    return h.hash();
}
