/*
 * Draws the camera's view of the world with four shader programs, built once per context along
 * with the line buffer. DrawOpaque must come first in a frame: it uploads the instances and gives
 * both surface programs their frame values, which DrawBlended then uses without setting them
 * again. The sky and the debug lines have their own programs and vertex arrays, and each adds one
 * draw call to the frame's statistics when drawn.
 */
#include "platform/render/WorldPass.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/Light.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderShaders.h"

bool WorldPass::Build(bool software, std::string& error) {
    const std::string plain = LitProgram::FragmentSource(software, "#define INSTANCE_VARYING flat\n");
    const std::string patterned =
        LitProgram::FragmentSource(software, "#define SURFACE_PATTERN\n#define INSTANCE_VARYING flat\n");
    // The chain stops at the first program that fails, and no vertex array or buffer has been made
    // by then.
    if (!plain_.Build("lit", RenderShaders::litVertex, plain.c_str(), error) ||
        !patterned_.Build("lit pattern", RenderShaders::litVertex, patterned.c_str(), error) ||
        !lines_.Build("lines", RenderShaders::lineVertex, RenderShaders::lineFragment, error) ||
        !sky_.Build("sky", RenderShaders::skyVertex, RenderShaders::skyFragment, error))
        return false;
    linesViewProj_ = lines_.Uniform("uViewProj");
    skyInverseViewProj_ = sky_.Uniform("uInverseViewProj");
    skyCameraPos_ = sky_.Uniform("uCameraPos");
    skySunDir_ = sky_.Uniform("uSunDir");
    skyZenith_ = sky_.Uniform("uZenith");
    skyHorizon_ = sky_.Uniform("uHorizon");
    glGenVertexArrays(1, &lineVao_);
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    // Seven floats a vertex, 28 bytes: attribute 0 takes the first three, attribute 1 the four
    // from byte 12. The vertex array remembers this layout and its buffer.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void WorldPass::Release(bool live) {
    if (live) {
        if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
        if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
        if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    }
    plain_.Release();
    patterned_.Release();
    lines_.Release();
    sky_.Release();
    // Zeroed even when the context is gone: in a later context the old numbers could name other
    // objects. It also leaves a second call nothing to delete here.
    lineVao_ = lineVbo_ = skyVao_ = 0;
}

void WorldPass::DrawOpaque(const RenderContext& frame, const RenderQueue& queue,
                           InstanceBuffer& instances) const {
    instances.Upload(queue);
    patterned_.Set(frame);
    plain_.Set(frame);
    instances.DrawRuns(queue, false, plain_.program(), patterned_.program(), frame.stats,
                       frame.stats.triangles);
}

void WorldPass::DrawSky(const RenderContext& frame) const {
    sky_.Use();
    glUniformMatrix4fv(skyInverseViewProj_, 1, GL_FALSE, glm::value_ptr(glm::inverse(frame.viewProj)));
    const Vector3 eye = frame.camera.transform()->position();
    glUniform3f(skyCameraPos_, eye.x, eye.y, eye.z);
    // Without a light the sun shines straight down.
    const Vector3 sun =
        frame.light ? Vector3::Normalize(frame.light->transform()->forward()) : Vector3::down();
    glUniform3f(skySunDir_, sun.x, sun.y, sun.z);
    const Color &z = RenderSettings::skyZenith, &h = RenderSettings::skyHorizon;
    glUniform3f(skyZenith_, z.r, z.g, z.b);
    glUniform3f(skyHorizon_, h.r, h.g, h.b);
    // Its one triangle winds the other way from the world's meshes.
    glDisable(GL_CULL_FACE);
    // The depth test is left as it is, but the sky writes no depth. Culling and depth writes are
    // afterwards switched on, not put back to what they were, so the passes around this one must
    // expect both on.
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ++frame.stats.drawCalls;
}

void WorldPass::DrawBlended(const RenderContext& frame, const RenderQueue& queue,
                            const InstanceBuffer& instances) const {
    instances.DrawRuns(queue, true, plain_.program(), patterned_.program(), frame.stats,
                       frame.stats.triangles);
}

void WorldPass::DrawDebugLines(const RenderContext& frame) {
    const std::vector<float>& v = DebugLines::vertices();
    if (v.empty()) return;
    lines_.Use();
    glUniformMatrix4fv(linesViewProj_, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glBindVertexArray(lineVao_);
    // The vertex array does not carry the GL_ARRAY_BUFFER binding that glBufferData writes
    // through, so the buffer is bound as well.
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    // Seven floats make a vertex and two vertices a segment: 28 floats draw 4 vertices, two lines.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 7));
    glBindVertexArray(0);
    ++frame.stats.drawCalls;
}
