/*
 * Builds a static Bullet triangle mesh from a vertex list and an index list. SetMesh stores the
 * lists, filters out unusable triangles and calls ShapeChanged; CreateShape scales the vertices
 * and wraps them for Bullet. The shape reads indices_, scaledVertices_ and meshInterface_ in
 * place, so all three must outlive it.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Inspector.h"

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape reads the vertex copies below; it must go first.
    LeaveWorld();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Drop a trailing partial triangle and any triangle pointing past the vertices.
    indices_.resize(indices_.size() / 3 * 3);
    std::vector<int> valid;
    valid.reserve(indices_.size());
    // Triangles are kept or dropped whole, in their given order: with 4 vertices, 0 1 2 2 3 4 5
    // has been cut to six indices above, and here loses 2 3 4 because index 4 is out of range.
    for (size_t i = 0; i < indices_.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k)
            ok &= indices_[i + k] >= 0 && indices_[i + k] < static_cast<int>(vertices_.size());
        if (ok)
            valid.insert(valid.end(), indices_.begin() + static_cast<long>(i),
                         indices_.begin() + static_cast<long>(i) + 3);
    }
    indices_ = std::move(valid);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) {
    scaledVertices_.clear();
    scaledVertices_.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_) {
        scaledVertices_.push_back(v.x * scale.x);
        scaledVertices_.push_back(v.y * scale.y);
        scaledVertices_.push_back(v.z * scale.z);
    }
    if (indices_.empty()) {
        // Nothing to collide with: an empty shape keeps the collider in the world.
        meshInterface_.reset();
        return std::make_unique<btEmptyShape>();
    }
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(indices_.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    // Strides are in bytes: with 4-byte ints and floats, 12 per triangle here and 12 per vertex
    // below.
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(vertices_.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(scaledVertices_.data());
    mesh.m_vertexStride = 3 * sizeof(float);
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    meshInterface_ = std::make_unique<btTriangleIndexVertexArray>();
    meshInterface_->addIndexedMesh(mesh, PHY_INTEGER);
    // The shape keeps only a raw pointer; meshInterface_ remains the owner.
    return std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true);
}

float MeshCollider::Volume(const Vector3&) const {
    // The mesh counts as a bare surface, so it reports no volume at any scale.
    return 0;
}

void MeshCollider::Inspect(Inspector& in) {
    Collider::Inspect(in);
    in.Field("triangles", static_cast<int>(indices_.size() / 3));
}
