#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"

class Canvas;
class GameObject;
class Image;
class Text;
class Transform;

// Screen pixels (origin bottom-left), texture coordinates and a packed RGBA colour.
struct UiVertex {
    float x, y, u, v;
    uint32_t rgba;
};

// A run of triangles sharing one texture; no texture means plain colour.
struct UiDrawBatch {
    std::shared_ptr<const SpriteSheet> texture;
    int firstVertex;
    int vertexCount;
};

// Turns the live canvases into triangles in drawing order (back to front). Runs without GL, so
// the shapes of fills and the placement of text can be checked headless.
class UiMeshBuilder {
public:
    // Text is left out when `font` is null.
    explicit UiMeshBuilder(Font* font) : font_(font) {}

    void Build();
    void Clear();
    void AddImage(const Image& image, const Rect& screen);
    void AddText(const Text& text, const Rect& screen, float scale);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiDrawBatch>& batches() const { return batches_; }

private:
    void AddTree(const Transform* t, const Rect& parentRect, float scale);
    void AddGraphics(const GameObject* go, const Rect& canvasRect, float scale);
    void UseTexture(const std::shared_ptr<const SpriteSheet>& texture);
    void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void Quad(const Rect& screen, const Rect& uv, uint32_t rgba);
    void RadialFill(const Image& image, const Rect& screen, const Rect& uv, uint32_t rgba);

    Font* font_;
    std::vector<UiVertex> vertices_;
    std::vector<UiDrawBatch> batches_;
    std::vector<GlyphQuad> glyphs_;
};
