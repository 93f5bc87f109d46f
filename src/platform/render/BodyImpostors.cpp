#include "platform/render/BodyImpostors.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <initializer_list>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/render/BodyMesh.h"
#include "platform/render/GlGeneration.h"
#include "platform/render/ImpostorShaders.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/SkeletonRenderer.h"

namespace {
// Cells of 64 x 128 texels, each with a texel's gutter so that filtering never reaches the next.
constexpr int kAtlasSize = 2048;
constexpr int kCellWidth = 64, kCellHeight = 128;
constexpr int kColumns = kAtlasSize / kCellWidth, kRows = kAtlasSize / kCellHeight;
// A texture unit clear of the renderer's (shadow map, palette, patterns).
constexpr int kAtlasUnit = 5;
// Floats of a vertex drawn into a cell (clip position, world position, normal, grid, dress, lines)
// and of a quad's corner (position, texture coordinates).
constexpr int kCellVertexFloats = 20, kQuadVertexFloats = 5;
// A picture is worth redrawing from this urgency on: every other frame for a body 100 pixels tall,
// every fourth at 50 pixels, sooner as the eye swings round it or it turns.
constexpr float kRedrawUrgency = 200;
// A cell whose body has not been seen for this many frames goes back to the free list.
constexpr long kForgetFrames = 30;
// The quad is drawn this far toward the eye from the body's centre, so the ground around the feet
// and whatever the body stands against do not cut into the picture.
constexpr float kLead = 0.3f;
constexpr int kPaletteFloats = SkeletonRenderer::kPaletteTexels * 4;

// The eye's frame toward a point: forward to it, right and up across, up as near the world's as it
// can be.
struct Aim {
    glm::vec3 forward, right, up;
};

Aim AimAt(const glm::vec3& eye, const glm::vec3& centre) {
    const glm::vec3 to = centre - eye;
    const float length = glm::length(to);
    const glm::vec3 forward = length > 1e-4f ? to / length : glm::vec3(0, 0, 1);
    glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), forward);
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    return {forward, side, glm::cross(forward, side)};
}

float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

void SetTextureFilter(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A vertex array over `buffer` with float attributes of these sizes, in order from location 0.
void PointAttributes(unsigned vao, unsigned buffer, std::initializer_list<int> sizes) {
    int stride = 0;
    for (int size : sizes)
        stride += size;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GLuint location = 0;
    size_t offset = 0;
    for (int size : sizes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, size, GL_FLOAT, GL_FALSE,
                              stride * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(size) * sizeof(float);
    }
}

// A vertex skinned as the body shader does it: its two bones' matrices (three rows each in the
// palette) blended by its weight, applied to its rest position and normal.
void Skin(const BodyMesh::Vertex& v, const float* palette, float* position, float* normal) {
    const float* a = palette + static_cast<ptrdiff_t>(v.bones[0] + 0.5f) * 12;
    const float* b = palette + static_cast<ptrdiff_t>(v.bones[1] + 0.5f) * 12;
    for (int row = 0; row < 3; ++row) {
        float m[4];
        for (int col = 0; col < 4; ++col)
            m[col] = a[row * 4 + col] * v.weight + b[row * 4 + col] * (1.0f - v.weight);
        position[row] = m[0] * v.position[0] + m[1] * v.position[1] + m[2] * v.position[2] + m[3];
        normal[row] = m[0] * v.normal[0] + m[1] * v.normal[1] + m[2] * v.normal[2];
    }
}

// A left-handed, off-centre perspective (clip z from -1 to 1) through the rectangle from `low` to
// `high` at `zNear`. glm's frustumLH_NO shifts the centre the wrong way, which only a symmetric
// frustum hides.
glm::mat4 Frustum(const glm::vec2& low, const glm::vec2& high, float zNear, float zFar) {
    glm::mat4 m(0.0f);
    m[0][0] = 2.0f * zNear / (high.x - low.x);
    m[1][1] = 2.0f * zNear / (high.y - low.y);
    m[2][0] = -(high.x + low.x) / (high.x - low.x);
    m[2][1] = -(high.y + low.y) / (high.y - low.y);
    m[2][2] = (zFar + zNear) / (zFar - zNear);
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * zFar * zNear / (zFar - zNear);
    return m;
}

void UploadBuffer(unsigned target, unsigned buffer, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}
} // namespace

bool BodyImpostors::Build(const std::string& fragment, std::string& error) {
    Release();
    if (!refresh_.Build("impostor cells", ImpostorShaders::cellVertex, fragment.c_str(), error) ||
        !quad_.Build("impostors", ImpostorShaders::quadVertex, ImpostorShaders::quadFragment, error) ||
        !quadDepth_.Build("impostor shadows", ImpostorShaders::quadVertex, ImpostorShaders::quadDepthFragment,
                          error) ||
        !clear_.Build("impostor clear", ImpostorShaders::clearVertex, ImpostorShaders::clearFragment, error))
        return false;
    quadViewProj_ = quad_.Uniform("uViewProj");
    quadAtlas_ = quad_.Uniform("uAtlas");
    depthViewProj_ = quadDepth_.Uniform("uViewProj");
    depthAtlas_ = quadDepth_.Uniform("uAtlas");

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetTextureFilter(GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kAtlasSize, kAtlasSize);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    generation_ = GlGeneration::current();
    built_ = true;
    if (!complete) {
        error = "impostors: the atlas framebuffer is incomplete";
        Release();
        return false;
    }
    unsigned arrays[3], buffers[4];
    glGenVertexArrays(3, arrays);
    glGenBuffers(4, buffers);
    cellVao_ = arrays[0], clearVao_ = arrays[1], quadVao_ = arrays[2];
    cellVbo_ = buffers[0], cellIbo_ = buffers[1], clearVbo_ = buffers[2], quadVbo_ = buffers[3];
    PointAttributes(cellVao_, cellVbo_, {4, 3, 3, 2, 4, 4});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cellIbo_);
    PointAttributes(clearVao_, clearVbo_, {2});
    PointAttributes(quadVao_, quadVbo_, {3, 2});
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    cells_.assign(static_cast<size_t>(kColumns * kRows), Cell{});
    freeCells_.clear();
    for (int i = kColumns * kRows - 1; i >= 0; --i)
        freeCells_.push_back(i);
    return true;
}

void BodyImpostors::Release() {
    if (built_ && GlGeneration::IsLive(generation_)) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &depth_);
        glDeleteTextures(1, &atlas_);
        const unsigned buffers[4] = {cellVbo_, cellIbo_, clearVbo_, quadVbo_};
        glDeleteBuffers(4, buffers);
        const unsigned arrays[3] = {cellVao_, clearVao_, quadVao_};
        glDeleteVertexArrays(3, arrays);
    }
    refresh_.Release();
    quad_.Release();
    quadDepth_.Release();
    clear_.Release();
    atlas_ = depth_ = fbo_ = 0;
    cellVao_ = cellVbo_ = cellIbo_ = clearVao_ = clearVbo_ = quadVao_ = quadVbo_ = 0;
    cells_.clear();
    freeCells_.clear();
    Begin();
    built_ = false;
}

void BodyImpostors::Begin() {
    ++frame_;
    entries_.clear();
    chosen_.clear();
    cellVertices_.clear();
    cellIndices_.clear();
    refreshTriangles_ = 0;
    clearVertices_.clear();
    quads_.clear();
    shadowQuadsFirst_ = 0;
}

int BodyImpostors::TakeCell(const SkeletonRenderer& figure) {
    if (freeCells_.empty()) FreeForgottenCells();
    if (freeCells_.empty()) return -1;
    const int cell = freeCells_.back();
    freeCells_.pop_back();
    cells_[static_cast<size_t>(cell)] = Cell{};
    cells_[static_cast<size_t>(cell)].owner = &figure;
    return cell;
}

// Only compares owners: a body that went away may have left a dangling one.
void BodyImpostors::FreeForgottenCells() {
    for (size_t i = 0; i < cells_.size(); ++i) {
        Cell& c = cells_[i];
        if (c.owner && c.seen < frame_ - kForgetFrames) {
            c.owner = nullptr;
            freeCells_.push_back(static_cast<int>(i));
        }
    }
}

bool BodyImpostors::Add(SkeletonRenderer& figure, const BodyMesh& mesh, const glm::vec3& centre,
                        float pixelsTall, bool inView, bool casts) {
    if (!built_) return false;
    int cell = figure.impostorCell;
    if (cell < 0 || cell >= static_cast<int>(cells_.size()) ||
        cells_[static_cast<size_t>(cell)].owner != &figure) {
        cell = TakeCell(figure);
        if (cell < 0) return false;
        figure.impostorCell = cell;
    }
    Cell& c = cells_[static_cast<size_t>(cell)];
    // Out of sight for a while (or never drawn): its picture is no longer what it looks like.
    const bool stale = c.drawn < 0 || c.seen < frame_ - 1;
    c.seen = frame_;
    entries_.push_back({&figure, &mesh, cell, centre, pixelsTall, inView, casts, stale, 0.0f});
    return true;
}

// Frames since the last redraw plus half a frame for every degree the eye has swung round the body
// or the body has turned, and more as it grows or shrinks on screen, all weighed by its height on
// screen. A body out of view only casts a shadow, for which any picture of it will do.
float BodyImpostors::Urgency(const Entry& e, const glm::vec3& eye) const {
    if (e.stale) return std::numeric_limits<float>::infinity();
    if (!e.inView) return 0;
    const Cell& c = cells_[static_cast<size_t>(e.cell)];
    const glm::vec3 toEye = glm::normalize(eye - e.centre);
    const Vector3 f = e.figure->transform()->forward();
    const float age = static_cast<float>(frame_ - c.drawn);
    const float swing = DegreesBetween(toEye, c.toEye) + DegreesBetween({f.x, f.y, f.z}, c.facing);
    const float growth = std::fabs(e.pixelsTall / std::max(c.pixelsTall, 1.0f) - 1.0f) * 20.0f;
    return e.pixelsTall * (age + 0.5f * swing + growth);
}

void BodyImpostors::ChooseRedraws(const glm::vec3& eye) {
    for (Entry& e : entries_)
        e.urgency = Urgency(e, eye);
    chosen_.resize(entries_.size());
    for (size_t i = 0; i < chosen_.size(); ++i)
        chosen_[i] = static_cast<int>(i);
    std::sort(chosen_.begin(), chosen_.end(), [this](int a, int b) {
        return entries_[static_cast<size_t>(a)].urgency > entries_[static_cast<size_t>(b)].urgency;
    });
    long budget = frame_ % 2 == 0 ? 2 * kRefreshTriangles : 0;
    size_t kept = 0;
    for (int i : chosen_) {
        const Entry& e = entries_[static_cast<size_t>(i)];
        const long triangles = e.mesh->indexCount() / 3;
        if (!e.stale && (triangles > budget || e.urgency < kRedrawUrgency)) break;
        budget -= triangles;
        chosen_[kept++] = i;
    }
    chosen_.resize(kept);
}

// The cell's camera sits at the eye, aimed at the body's centre, its frustum just wide enough for
// the body in this pose and drawn at the size it shows on screen, shrunk only where the cell is too
// small. The body is skinned here (a few hundred vertices for the smallest cut), which gives its
// exact outline, and handed to the GL already in its cell.
void BodyImpostors::DrawIntoCell(const Entry& e, const glm::vec3& eye, float pixelsPerUnit) {
    palette_.resize(kPaletteFloats);
    e.figure->WriteBodyPalette(palette_.data());
    const Aim aim = AimAt(eye, e.centre);
    const float distance = std::max(glm::length(e.centre - eye), 0.1f);
    const auto& vertices = e.mesh->vertices();
    const size_t first = cellVertices_.size() / kCellVertexFloats;
    cellVertices_.resize(cellVertices_.size() + vertices.size() * kCellVertexFloats);
    glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    float nearest = distance, farthest = distance;
    const float* dresses = palette_.data() + SkeletonRenderer::kBoneTexels * 4;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const BodyMesh::Vertex& v = vertices[i];
        float* out = cellVertices_.data() + (first + i) * kCellVertexFloats;
        Skin(v, palette_.data(), out + 4, out + 7);
        out[10] = v.uv[0], out[11] = v.uv[1];
        std::copy_n(dresses + static_cast<ptrdiff_t>(v.region + 0.5f) * 4, 4, out + 12);
        std::copy_n(dresses + BodyLook::kRegions * 4, 4, out + 16);
        const glm::vec3 d = glm::vec3(out[4], out[5], out[6]) - eye;
        const float depth = std::max(glm::dot(d, aim.forward), 0.05f);
        const glm::vec2 at = glm::vec2(glm::dot(d, aim.right), glm::dot(d, aim.up)) * (distance / depth);
        low = glm::min(low, at);
        high = glm::max(high, at);
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    // A pixel of the screen at the body's distance, and a pixel's border round the figure.
    const float pixel = distance / pixelsPerUnit;
    low -= glm::vec2(pixel);
    high += glm::vec2(pixel);
    const glm::vec2 size = high - low;
    const float texel = std::max({pixel, size.x / (kCellWidth - 2), size.y / (kCellHeight - 2)});
    const int width = std::clamp(static_cast<int>(std::ceil(size.x / texel)), 1, kCellWidth - 2);
    const int height = std::clamp(static_cast<int>(std::ceil(size.y / texel)), 1, kCellHeight - 2);
    high = low + glm::vec2(static_cast<float>(width), static_cast<float>(height)) * texel;

    // The camera's clip space, squeezed into the cell's texels of the atlas.
    const float zNear = std::max(nearest * 0.9f, 0.05f), zFar = farthest * 1.1f + 0.1f;
    const float toNear = zNear / distance;
    const int column = e.cell % kColumns, row = e.cell / kColumns;
    const float x0 = static_cast<float>(column * kCellWidth + 1),
                y0 = static_cast<float>(row * kCellHeight + 1);
    const float atlas = static_cast<float>(kAtlasSize);
    glm::mat4 intoCell(1.0f);
    intoCell[0][0] = static_cast<float>(width) / atlas;
    intoCell[1][1] = static_cast<float>(height) / atlas;
    intoCell[3][0] = (2.0f * x0 + static_cast<float>(width)) / atlas - 1.0f;
    intoCell[3][1] = (2.0f * y0 + static_cast<float>(height)) / atlas - 1.0f;
    const glm::mat4 camera =
        intoCell * Frustum(low * toNear, high * toNear, zNear, zFar) * glm::lookAtLH(eye, e.centre, aim.up);
    for (size_t i = 0; i < vertices.size(); ++i) {
        float* out = cellVertices_.data() + (first + i) * kCellVertexFloats;
        const glm::vec4 clip = camera * glm::vec4(out[4], out[5], out[6], 1.0f);
        std::copy_n(glm::value_ptr(clip), 4, out);
    }
    AddFacingTriangles(*e.mesh, first, eye);
    refreshTriangles_ += e.mesh->indexCount() / 3;

    const float cx0 = static_cast<float>(column * kCellWidth) / atlas * 2.0f - 1.0f;
    const float cy0 = static_cast<float>(row * kCellHeight) / atlas * 2.0f - 1.0f;
    const float cx1 = cx0 + 2.0f * kCellWidth / atlas, cy1 = cy0 + 2.0f * kCellHeight / atlas;
    clearVertices_.insert(clearVertices_.end(), {cx0, cy0, cx1, cy0, cx1, cy1, cx0, cy0, cx1, cy1, cx0, cy1});

    Cell& c = cells_[static_cast<size_t>(e.cell)];
    c.drawn = frame_;
    c.toEye = -aim.forward;
    const Vector3 f = e.figure->transform()->forward();
    c.facing = {f.x, f.y, f.z};
    c.pixelsTall = e.pixelsTall;
    c.rect = {low.x, low.y, high.x, high.y};
    c.uv = glm::vec4(x0, y0, x0 + static_cast<float>(width), y0 + static_cast<float>(height)) / atlas;
}

// Only the triangles turned to the eye: the mesh's wind outward, and a software GL pays for every
// triangle it is handed, culled or not.
void BodyImpostors::AddFacingTriangles(const BodyMesh& mesh, size_t first, const glm::vec3& eye) {
    const auto position = [&](uint32_t index) {
        const float* p = cellVertices_.data() + (first + index) * kCellVertexFloats + 4;
        return glm::vec3(p[0], p[1], p[2]);
    };
    const std::vector<uint32_t>& triangles = mesh.triangles();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec3 a = position(triangles[i]), b = position(triangles[i + 1]),
                        c = position(triangles[i + 2]);
        if (glm::dot(glm::cross(b - a, c - a), eye - a) <= 0) continue;
        for (size_t k = 0; k < 3; ++k)
            cellIndices_.push_back(static_cast<uint32_t>(first) + triangles[i + k]);
    }
}

// Two triangles of a cell's picture, centred on `centre` in the plane across `forward`.
void BodyImpostors::AddQuad(std::vector<float>& out, const Cell& c, const glm::vec3& centre,
                            const glm::vec3& forward, const glm::vec3& up, float shrink) const {
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    const glm::vec3 across = glm::cross(forward, right);
    const auto corner = [&](float x, float y, float u, float v) {
        const glm::vec3 p = centre + (right * x + across * y) * shrink;
        out.insert(out.end(), {p.x, p.y, p.z, u, v});
    };
    corner(c.rect.x, c.rect.y, c.uv.x, c.uv.y);
    corner(c.rect.z, c.rect.y, c.uv.z, c.uv.y);
    corner(c.rect.z, c.rect.w, c.uv.z, c.uv.w);
    corner(c.rect.x, c.rect.y, c.uv.x, c.uv.y);
    corner(c.rect.z, c.rect.w, c.uv.z, c.uv.w);
    corner(c.rect.x, c.rect.w, c.uv.x, c.uv.w);
}

void BodyImpostors::Prepare(const glm::vec3& eye, float pixelsPerUnit, const glm::vec3& sunDir) {
    if (entries_.empty()) return;
    ChooseRedraws(eye);
    for (int i : chosen_)
        DrawIntoCell(entries_[static_cast<size_t>(i)], eye, pixelsPerUnit);
    for (const Entry& e : entries_) {
        if (!e.inView) continue;
        const Aim aim = AimAt(eye, e.centre);
        const float distance = std::max(glm::length(e.centre - eye), 0.1f);
        const float lead = std::min(kLead, distance * 0.5f);
        AddQuad(quads_, cells_[static_cast<size_t>(e.cell)], e.centre - aim.forward * lead, aim.forward,
                aim.up, (distance - lead) / distance);
    }
    // Upright, turned to the sun: its shadow falls as the body's would.
    shadowQuadsFirst_ = quads_.size() / kQuadVertexFloats;
    glm::vec3 toSun(sunDir.x, 0, sunDir.z);
    toSun = glm::length(toSun) > 1e-4f ? glm::normalize(toSun) : glm::vec3(0, 0, 1);
    for (const Entry& e : entries_)
        if (e.casts) AddQuad(quads_, cells_[static_cast<size_t>(e.cell)], e.centre, toSun, {0, 1, 0}, 1.0f);
    Upload();
}

void BodyImpostors::Upload() {
    if (!cellIndices_.empty()) {
        UploadBuffer(GL_ARRAY_BUFFER, cellVbo_, cellVertices_.data(), cellVertices_.size() * sizeof(float));
        glBindVertexArray(cellVao_);
        UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, cellIbo_, cellIndices_.data(),
                     cellIndices_.size() * sizeof(uint32_t));
        glBindVertexArray(0);
        UploadBuffer(GL_ARRAY_BUFFER, clearVbo_, clearVertices_.data(),
                     clearVertices_.size() * sizeof(float));
    }
    UploadBuffer(GL_ARRAY_BUFFER, quadVbo_, quads_.data(), quads_.size() * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Cells are wiped first (at the far plane), then every chosen body drawn into its own in one call;
// the rest of the atlas keeps its pictures.
void BodyImpostors::Refresh(Renderer::Stats& stats) {
    if (cellIndices_.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kAtlasSize, kAtlasSize);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_ALWAYS);
    clear_.Use();
    glBindVertexArray(clearVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(clearVertices_.size() / 2));
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    refresh_.Use();
    glBindVertexArray(cellVao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cellIndices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats.drawCalls += 2;
}

void BodyImpostors::DrawQuads(size_t first, size_t count, const glm::mat4& viewProj,
                              const ShaderProgram& program, int viewProjUniform, int atlasUniform,
                              Renderer::Stats& stats) {
    if (count == 0) return;
    program.Use();
    glUniformMatrix4fv(viewProjUniform, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(atlasUniform, kAtlasUnit);
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glActiveTexture(GL_TEXTURE0);
    const GLboolean culled = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    glBindVertexArray(0);
    if (culled) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
}

void BodyImpostors::Draw(const glm::mat4& viewProj, Renderer::Stats& stats) {
    DrawQuads(0, shadowQuadsFirst_, viewProj, quad_, quadViewProj_, quadAtlas_, stats);
}

void BodyImpostors::DrawShadows(const glm::mat4& lightViewProj, Renderer::Stats& stats) {
    DrawQuads(shadowQuadsFirst_, quads_.size() / kQuadVertexFloats - shadowQuadsFirst_, lightViewProj,
              quadDepth_, depthViewProj_, depthAtlas_, stats);
}
