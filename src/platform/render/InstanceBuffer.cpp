/*
 * Uploads a queue's instances into one buffer, then draws each run as a single instanced call
 * reading its own slice. Upload has to come before DrawRuns for the same queue, since runs address
 * instances by their index in that buffer.
 */
#include "platform/render/InstanceBuffer.h"

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/ShaderProgram.h"

namespace {
static_assert(sizeof(InstanceData) == 112, "instance attributes assume a packed layout");

void PointInstanceAttributes(GLintptr firstByte) {
    const GLsizei stride = sizeof(InstanceData);
    // Seven vec4s of 16 bytes make up the 112, at locations 3 to 9, after the mesh's own 0 to 2.
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(firstByte + static_cast<GLintptr>(i * 16)));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(3 + i, 1);
    }
}
} // namespace

void InstanceBuffer::Create() {
    glGenBuffers(1, &vbo_);
}

void InstanceBuffer::Release(bool live) {
    if (live && vbo_) glDeleteBuffers(1, &vbo_);
    vbo_ = 0;
}

void InstanceBuffer::Upload(const RenderQueue& queue) {
    const auto& instances = queue.instances();
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                 instances.data(), GL_STREAM_DRAW);
}

void InstanceBuffer::DrawRuns(const RenderQueue& queue, bool blended, const ShaderProgram& plain,
                              const ShaderProgram& patterned, Renderer::Stats& stats, long& triangles) const {
    if (blended) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    }
    const ShaderProgram* current = nullptr;
    for (const RenderQueue::Run& run : queue.runs()) {
        if (run.blended != blended) continue;
        const ShaderProgram& program = run.patterned ? patterned : plain;
        if (&program != current) program.Use();
        current = &program;
        run.mesh->gpu().Bind(*run.mesh);
        // Bind may have just uploaded the mesh and left its vertex buffer bound, and the attribute
        // pointers capture whichever buffer is current.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The byte offset selects the run's first instance: index 10 starts at byte 1120.
        PointInstanceAttributes(static_cast<GLintptr>(run.first) *
                                static_cast<GLintptr>(sizeof(InstanceData)));
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->gpu().indexCount(), GL_UNSIGNED_INT, nullptr,
                                run.count);
        ++stats.drawCalls;
        triangles += static_cast<long>(run.mesh->gpu().indexCount() / 3) * run.count;
    }
    // Restores opaque state after either kind of pass, as a depth mask left off would also block
    // later depth clears.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}
