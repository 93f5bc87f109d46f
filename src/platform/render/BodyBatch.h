#pragma once
#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "platform/render/LitProgram.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"

class BodyMesh;
class SkeletonRenderer;
struct RenderContext;

// The skinned bodies drawn as meshes in one frame: grouped by mesh, each group drawn in one
// instanced call whose instances read consecutive rows of the palette texture.
class BodyBatch {
public:
    // Per GL context; `fragment` is the body's lit fragment program.
    bool Build(const std::string& fragment, std::string& error);
    // Deletes the GL objects while their context is `live`; forgets them either way.
    void Release(bool live);

    void Begin() { entries_.clear(); }
    void Add(const BodyMesh& mesh, SkeletonRenderer& figure) { entries_.push_back({&mesh, &figure}); }
    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return runs_.empty(); }
    // Sorts the frame's bodies by mesh and writes their palette rows into the texture.
    void Upload();

    void DrawLit(const RenderContext& frame);
    void DrawDepth(const glm::mat4& lightViewProj, Renderer::Stats& stats);

private:
    struct Entry {
        const BodyMesh* mesh;
        SkeletonRenderer* figure;
    };
    struct Run {
        const BodyMesh* mesh;
        int firstRow;
        int count;
    };
    void DrawRuns(int firstRowUniform, bool shadowPass, Renderer::Stats& stats, long& triangles) const;

    LitProgram lit_;
    ShaderProgram depth_;
    int litPalette_ = -1, litFirstRow_ = -1, depthPalette_ = -1, depthFirstRow_ = -1,
        depthLightViewProj_ = -1;
    std::vector<Entry> entries_;
    std::vector<Run> runs_;
    std::vector<float> palette_;
    unsigned texture_ = 0;
    int capacityRows_ = 0;
};
