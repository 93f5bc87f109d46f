#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"

class BodyMesh;
class SkeletonRenderer;

// Bodies small on screen drawn as pictures. Each keeps a cell of an atlas texture holding the body as
// it was last drawn, through a camera at the eye aimed at it, and is shown as one quad facing the eye
// that carries the picture, following the body as it moves. A few cells are redrawn each frame, the
// most out of date first: how long since the last redraw, how far the eye has swung round the body
// and the body has turned, each weighed by how tall it stands on screen, so near and quickly turning
// people change pose more often than the far crowd. In the shadow map the picture stands upright,
// turned to the sun, so even the smallest people cast a shadow.
class BodyImpostors {
public:
    // Bodies shorter than this on screen are drawn from the atlas.
    static constexpr float kPixelsTall = 100;
    // What redrawing cells may cost a frame, in body triangles; bodies that have no picture yet are
    // drawn whatever it costs. Cells are redrawn every other frame, twice this at once: each redraw
    // is a pass of its own for the GL, whose fixed price (on a software GL, its rasteriser threads
    // woken for a scene) is then paid half as often, while the crowd's poses change as often a second.
    static constexpr long kRefreshTriangles = 6400;

    // Per GL context, before anything else; `fragment` is the body's lit fragment program.
    bool Build(const std::string& fragment, std::string& error);
    // Frees the GL objects if their context is still there, and forgets every picture.
    void Release();

    // Starts a frame's gathering.
    void Begin();
    // Takes a body for this frame; false when the atlas has no room for it (draw its mesh instead).
    // `inView` and `casts` say whether it shows in the view and throws a shadow into it.
    bool Add(SkeletonRenderer& figure, const BodyMesh& mesh, const glm::vec3& centre, float pixelsTall,
             bool inView, bool casts);
    // After gathering: picks the cells to redraw and lays out every vertex the frame draws of them,
    // seen from `eye` (`pixelsPerUnit`: what one unit spans one unit in front of it), with the sun
    // shining along `sunDir`.
    void Prepare(const glm::vec3& eye, float pixelsPerUnit, const glm::vec3& sunDir);

    // The program drawing bodies into cells, to take the view's lighting before Refresh.
    const ShaderProgram& refreshProgram() const { return refresh_; }
    // Redraws the chosen cells with refreshProgram(), then binds the default framebuffer again.
    // Done ahead of the frame's other passes: the rasteriser fills the cells while the rest is
    // sent, and every picture the frame shows or casts is already in the atlas.
    void Refresh(Renderer::Stats& stats);
    // The quads of both come from one buffer, written once a frame.
    void Draw(const glm::mat4& viewProj, Renderer::Stats& stats);
    void DrawShadows(const glm::mat4& lightViewProj, Renderer::Stats& stats);

    int count() const { return static_cast<int>(entries_.size()); }
    int refreshed() const { return static_cast<int>(chosen_.size()); }
    // Triangles of the redrawn bodies, before those turned away are left out.
    long refreshTriangles() const { return refreshTriangles_; }

private:
    struct Cell {
        const SkeletonRenderer* owner = nullptr;
        long seen = -1, drawn = -1;
        // At the last redraw: from the body to the eye, the body's facing, its height on screen.
        glm::vec3 toEye{0}, facing{0};
        float pixelsTall = 0;
        // Metres right and up of the centre, in the plane facing the eye; texels of the atlas (0..1).
        glm::vec4 rect{0}, uv{0};
    };
    struct Entry {
        SkeletonRenderer* figure;
        const BodyMesh* mesh;
        int cell;
        glm::vec3 centre;
        float pixelsTall;
        bool inView, casts, stale;
        float urgency;
    };

    int TakeCell(const SkeletonRenderer& figure);
    void FreeForgottenCells();
    float Urgency(const Entry& e, const glm::vec3& eye) const;
    void ChooseRedraws(const glm::vec3& eye);
    void DrawIntoCell(const Entry& e, const glm::vec3& eye, float pixelsPerUnit);
    void AddFacingTriangles(const BodyMesh& mesh, size_t first, const glm::vec3& eye);
    void AddQuad(std::vector<float>& out, const Cell& c, const glm::vec3& centre, const glm::vec3& forward,
                 const glm::vec3& up, float shrink) const;
    void Upload();
    void DrawQuads(size_t first, size_t count, const glm::mat4& viewProj, const ShaderProgram& program,
                   int viewProjUniform, int atlasUniform, Renderer::Stats& stats);

    std::vector<Cell> cells_;
    std::vector<int> freeCells_;
    std::vector<Entry> entries_;
    std::vector<int> chosen_;
    // The view's quads, then from `shadowQuadsFirst_` (in vertices) the shadow map's.
    std::vector<float> palette_, cellVertices_, clearVertices_, quads_;
    size_t shadowQuadsFirst_ = 0;
    std::vector<uint32_t> cellIndices_;
    long frame_ = 0;
    long refreshTriangles_ = 0;

    ShaderProgram refresh_, quad_, quadDepth_, clear_;
    int quadViewProj_ = -1, quadAtlas_ = -1, depthViewProj_ = -1, depthAtlas_ = -1;
    unsigned atlas_ = 0, depth_ = 0, fbo_ = 0;
    unsigned cellVao_ = 0, cellVbo_ = 0, cellIbo_ = 0, clearVao_ = 0, clearVbo_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    uint32_t generation_ = 0;
    bool built_ = false;
};
