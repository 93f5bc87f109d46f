/*
 * Copies a mesh into GL buffers on the first Bind and again whenever the context has changed
 * since. The generation stored at upload decides both whether the handles can still be drawn with
 * and whether they may be deleted.
 */
#include "platform/render/GpuMesh.h"

#include <epoxy/gl.h>
#include <vector>

#include "platform/render/GlGeneration.h"
#include "platform/render/Mesh.h"

namespace {
constexpr int kFloatsPerVertex = 8;
} // namespace

GpuMesh::~GpuMesh() {
    Release();
}

void GpuMesh::Release() {
    // In a newer context the same numbers could belong to other objects, so stale handles are only
    // zeroed.
    if (vao_ && GlGeneration::IsLive(generation_)) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
    vao_ = vbo_ = ibo_ = 0;
}

void GpuMesh::Bind(const Mesh& mesh) {
    if (!vao_ || !GlGeneration::IsLive(generation_)) Upload(mesh);
    glBindVertexArray(vao_);
}

void GpuMesh::Upload(const Mesh& mesh) {
    Release();
    // Must follow Release, which still needs the old generation to judge the old handles.
    generation_ = GlGeneration::current();
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.uv();
    std::vector<float> interleaved;
    interleaved.reserve(v.size() * kFloatsPerVertex);
    for (size_t i = 0; i < v.size(); ++i) {
        // Normals and uv are read by the vertex index, so both must be at least as long as the
        // positions.
        interleaved.insert(interleaved.end(),
                           {v[i].x, v[i].y, v[i].z, n[i].x, n[i].y, n[i].z, t[i].x, t[i].y});
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound first; later draws then need
    // only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    indexCount_ = static_cast<int>(mesh.triangles().size());
}
