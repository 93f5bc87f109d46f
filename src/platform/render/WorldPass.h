#pragma once
#include <string>

#include "platform/render/LitProgram.h"
#include "platform/render/ShaderProgram.h"

class InstanceBuffer;
class RenderQueue;
struct RenderContext;

// The world as the camera sees it: the queue's opaque meshes, the sky behind them, the see-through
// surfaces over both, and the debug lines.
class WorldPass {
public:
    // Per GL context; `software` reads the shadow map with one tap.
    bool Build(bool software, std::string& error);
    // Deletes the GL objects while their context is `live`; forgets them either way.
    void Release(bool live);

    // Uploads the queue's instances and draws its opaque runs.
    void DrawOpaque(const RenderContext& frame, const RenderQueue& queue, InstanceBuffer& instances) const;
    // Drawn after the opaque world, at the far plane: the depth test leaves only the pixels nothing
    // covers to shade. Blended surfaces come after it, over it.
    void DrawSky(const RenderContext& frame) const;
    // The queue's blended runs, from far to near; after DrawOpaque, whose upload they read.
    void DrawBlended(const RenderContext& frame, const RenderQueue& queue,
                     const InstanceBuffer& instances) const;
    void DrawDebugLines(const RenderContext& frame);

private:
    // The world's surfaces: one colour, or a pattern from the mask array.
    LitProgram plain_, patterned_;
    ShaderProgram lines_, sky_;
    int linesViewProj_ = -1;
    int skyInverseViewProj_ = -1, skyCameraPos_ = -1, skySunDir_ = -1, skyZenith_ = -1, skyHorizon_ = -1;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    // No attributes: the sky's corners come from the vertex index.
    unsigned skyVao_ = 0;
};
