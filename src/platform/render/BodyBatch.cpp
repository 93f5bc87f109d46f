/*
 * Draws skinned bodies with one instanced call per mesh. Each frame runs Begin, then Add for each
 * body, Upload once, then the lit and depth draws, which share the runs and palette texture Upload
 * left behind. Added figures must live until Upload and meshes until the last draw, as only their
 * addresses are kept. Upload is needed even in a frame without bodies, since it clears the
 * previous runs.
 */
#include "platform/render/BodyBatch.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/BodyLook.h"
#include "platform/render/BodyMesh.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/SkeletonRenderer.h"

// A change to either count stops the build here until the shader's texel positions follow.
static_assert(SkeletonRenderer::kBoneTexels == 51 && BodyLook::kRegions == 9,
              "the body shader reads the palette at these texels");

bool BodyBatch::Build(const std::string& fragment, std::string& error) {
    if (!lit_.Build("body", RenderShaders::bodyVertex, fragment.c_str(), error) ||
        !depth_.Build("body depth", RenderShaders::bodyDepthVertex, RenderShaders::depthFragment, error))
        return false;
    litPalette_ = lit_.program().Uniform("uPalette");
    litFirstRow_ = lit_.program().Uniform("uFirstRow");
    depthPalette_ = depth_.Uniform("uPalette");
    depthFirstRow_ = depth_.Uniform("uFirstRow");
    depthLightViewProj_ = depth_.Uniform("uLightViewProj");
    glGenTextures(1, &texture_);
    // The new texture has no storage yet; zero rows makes the first Upload allocate it.
    capacityRows_ = 0;
    return true;
}

void BodyBatch::Release(bool live) {
    if (live && texture_) glDeleteTextures(1, &texture_);
    lit_.Release();
    depth_.Release();
    entries_ = {};
    runs_ = {};
    palette_ = {};
    texture_ = 0;
    capacityRows_ = 0;
}

void BodyBatch::Upload() {
    runs_.clear();
    if (entries_.empty()) return;
    // Only adjacency matters: bodies of one mesh must take consecutive rows to be drawn in one
    // call.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& x, const Entry& y) { return x.mesh < y.mesh; });
    constexpr int rowFloats = SkeletonRenderer::kPaletteTexels * 4;
    const int rows = static_cast<int>(entries_.size());
    palette_.resize(static_cast<size_t>(rows) * rowFloats);
    for (int i = 0; i < rows; ++i) {
        const Entry& e = entries_[static_cast<size_t>(i)];
        e.figure->WriteBodyPalette(palette_.data() + static_cast<ptrdiff_t>(i) * rowFloats);
        // Bodies with meshes A, A, B give the runs {A, row 0, count 2} and {B, row 2, count 1}.
        if (runs_.empty() || runs_.back().mesh != e.mesh) runs_.push_back({e.mesh, i, 0});
        ++runs_.back().count;
    }
    glActiveTexture(GL_TEXTURE0 + RenderContext::kPaletteUnit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Doubling keeps a slowly growing crowd from reallocating each frame: with 10 rows allocated,
    // 11 bodies make it 20.
    if (rows > capacityRows_) {
        capacityRows_ = std::max(rows, capacityRows_ * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, SkeletonRenderer::kPaletteTexels, capacityRows_, 0,
                     GL_RGBA, GL_FLOAT, nullptr);
        // Texels are matrix and dress data, so blending neighbours would corrupt them. The default
        // minifying filter also expects mipmaps, which this texture lacks.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Rows past the count keep old data, which no run refers to.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SkeletonRenderer::kPaletteTexels, rows, GL_RGBA, GL_FLOAT,
                    palette_.data());
    // The palette stays bound to its own unit for the draws that follow.
    glActiveTexture(GL_TEXTURE0);
}

void BodyBatch::DrawLit(const RenderContext& frame) {
    if (runs_.empty()) return;
    lit_.Set(frame);
    glUniform1i(litPalette_, RenderContext::kPaletteUnit);
    DrawRuns(litFirstRow_, false, frame.stats, frame.stats.bodyTriangles);
}

void BodyBatch::DrawDepth(const glm::mat4& lightViewProj, Renderer::Stats& stats) {
    if (runs_.empty()) return;
    depth_.Use();
    glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform1i(depthPalette_, RenderContext::kPaletteUnit);
    DrawRuns(depthFirstRow_, true, stats, stats.shadowBodyTriangles);
}

// The smallest bodies on screen cast no shadow: it would be a few texels of the map for most of
// their cost.
void BodyBatch::DrawRuns(int firstRowUniform, bool shadowPass, Renderer::Stats& stats,
                         long& triangles) const {
    for (const Run& run : runs_) {
        if (shadowPass && run.mesh->detail() == BodyMesh::Detail::Tiny) continue;
        run.mesh->Bind();
        // Instance numbers start at 0 in each call, so the shader needs the row where this run
        // begins.
        glUniform1i(firstRowUniform, run.firstRow);
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount(), GL_UNSIGNED_INT, nullptr, run.count);
        ++stats.drawCalls;
        // The caller picks the counter, lit or shadow. A mesh of 300 indices drawn 4 times adds
        // 400.
        triangles += static_cast<long>(run.mesh->indexCount() / 3) * run.count;
    }
    glBindVertexArray(0);
}
