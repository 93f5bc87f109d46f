#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/render/RenderQueue.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"

class BodyBatch;
class BodyImpostors;
class Camera;
class InstanceBuffer;
class Light;
class Material;
class Mesh;

// The sun's shadow map. Casters that never moved go into a map of their own that is kept from
// frame to frame and drawn again only when the light's box or the set of still casters in it
// changes; each frame's map starts as a copy of it and adds what moves.
class ShadowPass {
public:
    // Per GL context; `software` picks the smaller map. An incomplete framebuffer is logged and
    // leaves the pass unavailable (no shadows), which is no error.
    bool Build(bool software, std::string& error);
    // Deletes the GL objects while their context is `live`; forgets them either way.
    void Release(bool live);
    bool available() const { return fbo_ != 0; }
    unsigned texture() const { return texture_; }
    int size() const { return size_; }

    // An orthographic box around the part of the view that shadows reach, kept to a grid so that
    // the still casters' map outlives small moves of the camera.
    static glm::mat4 LightViewProjection(const Light& light, const Camera& camera);
    // The smallest radius a still caster needs to be drawn: its shadow spans a couple of texels.
    float smallestStillRadius() const;

    // Starts a frame's gathering.
    void Begin();
    void AddMoving(const Mesh& cut, const glm::mat4& model, const Material& material);
    // `renderer` names the caster, so that the kept map knows when its still casters change.
    void AddStill(const Mesh& cut, const glm::mat4& model, const Material& material, const void* renderer,
                  const glm::vec3& center, float radius);
    // Draws the frame's map (the kept one first, when it is out of date) and binds the default
    // framebuffer again.
    void Draw(const glm::mat4& lightViewProj, InstanceBuffer& instances, BodyBatch& bodies,
              BodyImpostors& impostors, Renderer::Stats& stats);

private:
    // Which casters a shadow map was drawn with, and from where: equal keys draw equal maps.
    struct Casters {
        glm::mat4 lightViewProj{0.0f};
        uint64_t hash = 0;
        int count = 0;

        void Add(const void* renderer, const glm::vec3& center, float radius);
        bool operator==(const Casters&) const = default;
    };
    void BeginDepth(unsigned fbo, const glm::mat4& lightViewProj) const;
    void DrawCasters(RenderQueue& queue, InstanceBuffer& instances, Renderer::Stats& stats) const;

    ShaderProgram depth_;
    int depthLightViewProj_ = -1;
    int size_ = 0;
    unsigned fbo_ = 0, texture_ = 0;
    // The still casters' map; none when the driver refuses a second one (all is drawn each frame).
    unsigned stillFbo_ = 0, stillTexture_ = 0;
    Casters baked_;
    bool bakedValid_ = false;
    // The casters that move (drawn every frame) and those that never have (drawn into the kept map).
    RenderQueue movingQueue_, stillQueue_;
    Casters still_;
};
