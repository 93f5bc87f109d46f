#pragma once
#include <glm/mat4x4.hpp>

#include "platform/render/Renderer.h"

class Camera;
class Light;

// What every pass of one frame reads: the view, the light and its shadow map, the textures the lit
// programs sample, and the counters the passes add to.
struct RenderContext {
    // Texture units beside the shadow map's (unit 0).
    static constexpr int kPaletteUnit = 1;
    static constexpr int kPatternUnit = 2;

    const Camera& camera;
    const Light* light;
    glm::mat4 viewProj;
    glm::mat4 lightViewProj;
    bool shadows;
    unsigned shadowTexture;
    int shadowSize;
    unsigned patternTexture;
    Renderer::Stats& stats;
};
