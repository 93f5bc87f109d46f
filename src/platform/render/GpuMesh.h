#pragma once
#include <cstdint>

class Mesh;

// The GL buffers of one mesh. Created on first draw in the live context; a handle left over from
// a closed context is forgotten, never deleted, since the context took it along.
class GpuMesh {
public:
    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    // Uploads on first use in this context and binds the vertex array.
    void Bind(const Mesh& mesh);
    int indexCount() const { return indexCount_; }

private:
    void Upload(const Mesh& mesh);
    void Release();

    uint32_t generation_ = 0;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    int indexCount_ = 0;
};
