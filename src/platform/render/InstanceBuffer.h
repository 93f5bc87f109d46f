#pragma once
#include "platform/render/Renderer.h"

class RenderQueue;
class ShaderProgram;

// The instance attributes of a queue's draws, uploaded once a pass and read by each run's call.
class InstanceBuffer {
public:
    void Create();
    // Deletes the buffer while its context is `live`; forgets it either way.
    void Release(bool live);
    void Upload(const RenderQueue& queue);
    // The queue's opaque runs, or its blended ones (without depth writes), with `plain` or
    // `patterned` as the run asks; counts the calls and adds the triangles drawn to `triangles`.
    void DrawRuns(const RenderQueue& queue, bool blended, const ShaderProgram& plain,
                  const ShaderProgram& patterned, Renderer::Stats& stats, long& triangles) const;

private:
    unsigned vbo_ = 0;
};
