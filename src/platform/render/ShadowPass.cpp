#include "platform/render/ShadowPass.h"

#include <bit>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/render/BodyBatch.h"
#include "platform/render/BodyImpostors.h"
#include "platform/render/Camera.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderShaders.h"

namespace {
// A software rasteriser fills every texel of the map on the processor: a quarter of them there.
constexpr int kShadowMapSize = 2048;
constexpr int kSoftwareShadowMapSize = 1024;
// The light's box spans this much of the shadows' reach either way of its centre.
constexpr float kBoxRadius = 0.65f;

glm::vec3 ToGlm(const Vector3& v) {
    return {v.x, v.y, v.z};
}

bool CreateShadowMap(int size, bool shortDepth, unsigned& texture, unsigned& fbo) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, shortDepth ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, size, size, 0,
                 GL_DEPTH_COMPONENT, shortDepth ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) return true;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
    fbo = texture = 0;
    return false;
}
} // namespace

// Order-blind, so that the same casters listed in another order match.
void ShadowPass::Casters::Add(const void* renderer, const glm::vec3& center, float radius) {
    uint64_t h = reinterpret_cast<uintptr_t>(renderer);
    for (float f : {center.x, center.y, center.z, radius})
        h = (h ^ std::bit_cast<uint32_t>(f)) * 0x100000001b3ull;
    hash += h ^ (h >> 29);
    ++count;
}

bool ShadowPass::Build(bool software, std::string& error) {
    if (!depth_.Build("depth", RenderShaders::depthVertex, RenderShaders::depthFragment, error)) return false;
    depthLightViewProj_ = depth_.Uniform("uLightViewProj");
    size_ = software ? kSoftwareShadowMapSize : kShadowMapSize;
    bakedValid_ = false;
    // There each frame's map is also copied from the kept one on the processor: half the bytes to
    // move and to fill. Sixteen bits part depths some 4 mm apart across the light's box, far finer
    // than the bias.
    const bool shortDepth = software;
    if (!CreateShadowMap(size_, shortDepth, texture_, fbo_))
        Debug::LogError("renderer: the shadow map framebuffer is incomplete; no shadows");
    else
        CreateShadowMap(size_, shortDepth, stillTexture_, stillFbo_);
    return true;
}

void ShadowPass::Release(bool live) {
    if (live) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (texture_) glDeleteTextures(1, &texture_);
        if (stillFbo_) glDeleteFramebuffers(1, &stillFbo_);
        if (stillTexture_) glDeleteTextures(1, &stillTexture_);
    }
    depth_.Release();
    fbo_ = texture_ = stillFbo_ = stillTexture_ = 0;
    bakedValid_ = false;
}

// The box's centre keeps to a grid of an eighth of its size, so that the box stays put while the
// camera moves within a step and the still casters' map can be kept; the box is a little wider than
// the reach to make up for it.
glm::mat4 ShadowPass::LightViewProjection(const Light& light, const Camera& camera) {
    const glm::vec3 dir = glm::normalize(ToGlm(light.transform()->forward()));
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    const float reach = RenderSettings::shadowDistance;
    const float radius = reach * kBoxRadius;
    const glm::vec3 focus =
        ToGlm(camera.transform()->position() + camera.transform()->forward() * (reach * 0.5f));
    const float step = radius / 8.0f;
    const glm::vec3 c = glm::round(glm::vec3(view * glm::vec4(focus, 1.0f)) / step) * step;
    // Casters well behind the box (tall buildings, the sun low) still throw their shadow into it.
    return glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius * 4.0f,
                           c.z + radius) *
           view;
}

// Half a texel of the map's world size: two texels across.
float ShadowPass::smallestStillRadius() const {
    return RenderSettings::shadowDistance * kBoxRadius * 2.0f / static_cast<float>(size_);
}

void ShadowPass::Begin() {
    movingQueue_.Clear();
    stillQueue_.Clear();
    still_ = {};
}

void ShadowPass::AddMoving(const Mesh& cut, const glm::mat4& model, const Material& material) {
    movingQueue_.Add(cut, model, material, 0.0f);
}

void ShadowPass::AddStill(const Mesh& cut, const glm::mat4& model, const Material& material,
                          const void* renderer, const glm::vec3& center, float radius) {
    stillQueue_.Add(cut, model, material, 0.0f);
    still_.Add(renderer, center, radius);
}

void ShadowPass::BeginDepth(unsigned fbo, const glm::mat4& lightViewProj) const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size_, size_);
    depth_.Use();
    glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
}

void ShadowPass::DrawCasters(RenderQueue& queue, InstanceBuffer& instances, Renderer::Stats& stats) const {
    queue.Finish();
    instances.Upload(queue);
    instances.DrawRuns(queue, false, depth_, depth_, stats, stats.shadowTriangles);
    stats.shadowInstances += static_cast<int>(queue.instances().size());
}

// Without a second map everything is drawn each frame.
void ShadowPass::Draw(const glm::mat4& lightViewProj, InstanceBuffer& instances, BodyBatch& bodies,
                      BodyImpostors& impostors, Renderer::Stats& stats) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    still_.lightViewProj = lightViewProj;
    const bool keep = stillFbo_ != 0;
    if (keep && !(bakedValid_ && baked_ == still_)) {
        BeginDepth(stillFbo_, lightViewProj);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(stillQueue_, instances, stats);
        baked_ = still_;
        bakedValid_ = true;
        stats.stillShadowsDrawn = true;
    }
    BeginDepth(fbo_, lightViewProj);
    if (keep) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
        glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(stillQueue_, instances, stats);
    }
    DrawCasters(movingQueue_, instances, stats);
    bodies.DrawDepth(lightViewProj, stats);
    impostors.DrawShadows(lightViewProj, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
