#pragma once
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;

// A static triangle mesh in the object's local space (three indices per triangle).
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    Vector3 localCenter() const override { return Vector3::zero(); }
    float Volume(const Vector3& scale) const override;
    bool staticOnly() const override { return true; }
    void Inspect(Inspector& in) override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    // Scaled copies the shape reads (Bullet keeps pointers into them).
    std::vector<float> scaledVertices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
};
