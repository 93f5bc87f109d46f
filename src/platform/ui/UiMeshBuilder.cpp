/*
 * Turns the active canvases' images and text into one vertex list, split into batches by texture.
 * Build drops the previous result and walks each canvas from its root, laying out children in
 * their parent's rectangle and adding a parent's graphics before its children's, so that later
 * triangles cover earlier ones. Rectangles stay in canvas units until AddGraphics scales them to
 * screen pixels. Triangle adds to the last batch, so UseTexture has to run before any shape is
 * added.
 */
#include "platform/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// The fitted rectangle of a sprite kept at its aspect ratio, centred in `r`.
Rect FitAspect(const Rect& r, float aspect) {
    // An empty rectangle or a useless aspect comes back unchanged, which also guards the divisions
    // below.
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    // A 200 by 100 rectangle with aspect 1 has ratio 2, so the width shrinks to 100 and x moves in
    // by 50.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

Vector2 Lerp2(const Rect& r, float fx, float fy) {
    return {r.x + r.width * fx, r.y + r.height * fy};
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
} // namespace

void UiMeshBuilder::Clear() {
    vertices_.clear();
    batches_.clear();
}

void UiMeshBuilder::Build() {
    Clear();
    for (const Canvas* canvas : Canvas::all()) {
        const Transform* root = canvas->transform();
        if (!root->gameObject()->activeInHierarchy()) continue;
        // The canvas object itself covers the whole canvas.
        const Rect whole = canvas->rect();
        const float scale = canvas->scaleFactor();
        AddGraphics(root->gameObject(), whole, scale);
        for (const Transform* child : root->children())
            AddTree(child, whole, scale);
    }
}

void UiMeshBuilder::AddTree(const Transform* t, const Rect& parentRect, float scale) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    for (const auto& c : go->components())
        if ((rt = dynamic_cast<const RectTransform*>(c.get()))) break;
    // An object without a RectTransform draws nothing itself but hands its parent's rectangle on
    // to its children.
    const Rect rect = rt ? rt->LayoutIn(parentRect) : parentRect;
    if (rt) AddGraphics(go, rect, scale);
    for (const Transform* child : t->children())
        AddTree(child, rect, scale);
}

void UiMeshBuilder::AddGraphics(const GameObject* go, const Rect& canvasRect, float scale) {
    const Rect screen = canvasRect.Scaled(scale);
    // Graphics on one object are added in component order, so a later one is drawn over an earlier
    // one.
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(g))
            AddImage(*image, screen);
        else if (auto* text = dynamic_cast<const Text*>(g))
            AddText(*text, screen, scale);
    }
}

void UiMeshBuilder::UseTexture(const std::shared_ptr<const SpriteSheet>& texture) {
    // Only the last batch is compared, because joining an earlier one would change the drawing
    // order: textures A, B, A give three batches.
    if (!batches_.empty() && batches_.back().texture == texture) return;
    batches_.push_back({texture, static_cast<int>(vertices_.size()), 0});
}

void UiMeshBuilder::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batches_.back().vertexCount += 3;
}

void UiMeshBuilder::Quad(const Rect& s, const Rect& uv, uint32_t rgba) {
    // A rectangle with no area adds no vertices, so the current batch may stay empty.
    if (s.width <= 0 || s.height <= 0) return;
    const UiVertex bl{s.x, s.y, uv.x, uv.y, rgba};
    const UiVertex br{s.xMax(), s.y, uv.xMax(), uv.y, rgba};
    const UiVertex tr{s.xMax(), s.yMax(), uv.xMax(), uv.yMax(), rgba};
    const UiVertex tl{s.x, s.yMax(), uv.x, uv.yMax(), rgba};
    // The two triangles share the diagonal from bottom left to top right, giving six vertices for
    // each quad.
    Triangle(bl, br, tr);
    Triangle(bl, tr, tl);
}

void UiMeshBuilder::AddImage(const Image& image, const Rect& screen) {
    const uint32_t rgba = image.drawColor().ToRGBA32();
    // The top byte is alpha, and a fully transparent image adds neither a batch nor vertices.
    if ((rgba >> 24) == 0) return;
    const Sprite* sprite = image.sprite.get();
    const Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
    // The height is checked first because it divides the width to give the aspect.
    const Rect r = sprite && image.preserveAspect && sprite->height() > 0
                       ? FitAspect(screen, sprite->width() / sprite->height())
                       : screen;
    UseTexture(sprite ? sprite->sheet() : nullptr);
    if (image.type == Image::Type::Simple) return Quad(r, uv, rgba);

    const float f = image.fillAmount();
    if (f <= 0) return;
    switch (image.fillMethod) {
    case Image::FillMethod::Horizontal: {
        const bool fromRight = image.fillOrigin == static_cast<int>(Image::OriginHorizontal::Right);
        // A fill of 0.25 from the right covers 0.75 to 1. The same fractions cut the texture
        // rectangle, so the picture is uncovered rather than squeezed.
        const float x0 = fromRight ? 1 - f : 0, x1 = fromRight ? 1 : f;
        Quad(Rect::MinMax(r.x + r.width * x0, r.y, r.x + r.width * x1, r.yMax()),
             Rect::MinMax(uv.x + uv.width * x0, uv.y, uv.x + uv.width * x1, uv.yMax()), rgba);
        break;
    }
    case Image::FillMethod::Vertical: {
        const bool fromTop = image.fillOrigin == static_cast<int>(Image::OriginVertical::Top);
        // The vertical case works the same way with y upwards: a fill of 0.25 from the top covers
        // 0.75 to 1.
        const float y0 = fromTop ? 1 - f : 0, y1 = fromTop ? 1 : f;
        Quad(Rect::MinMax(r.x, r.y + r.height * y0, r.xMax(), r.y + r.height * y1),
             Rect::MinMax(uv.x, uv.y + uv.height * y0, uv.xMax(), uv.y + uv.height * y1), rgba);
        break;
    }
    case Image::FillMethod::Radial360:
        RadialFill(image, r, uv, rgba);
        break;
    }
}

// A fan from the centre over the swept angle. Angles are measured in the image's unit square, so
// a quarter fill covers a quarter of any rectangle, as a clock face stretched to fit.
void UiMeshBuilder::RadialFill(const Image& image, const Rect& r, const Rect& uv, uint32_t rgba) {
    static constexpr float kOriginAngle[] = {-90, 0, 90, 180}; // bottom, right, top, left
    // The clamp keeps an origin outside 0 to 3 from reading past the table.
    const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
    // Angles grow anticlockwise because y points up, so a clockwise fill has a negative sweep: a
    // quarter from the top runs from 90 to 0 degrees.
    const float sweep = 360.0f * image.fillAmount() * (image.fillClockwise ? -1.0f : 1.0f);
    // Point on the square's border at an angle, as fractions of the rect (0..1).
    auto border = [](float degrees) {
        const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
        // Dividing by the larger component pushes the point from the circle out to the square. At
        // 45 degrees both are about 0.707, t is about 1.414, and the result is the corner (1, 1).
        const float t = 1.0f / std::max(std::abs(c), std::abs(s));
        return Vector2{0.5f + 0.5f * c * t, 0.5f + 0.5f * s * t};
    };
    auto vertex = [&](Vector2 f) {
        const Vector2 p = Lerp2(r, f.x, f.y), t = Lerp2(uv, f.x, f.y);
        return UiVertex{p.x, p.y, t.x, t.y, rgba};
    };
    const UiVertex centre = vertex({0.5f, 0.5f});
    UiVertex prev = vertex(border(start));
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    // Corners sit at 45 + 90k degrees; visit each one strictly inside the sweep, then the end.
    float corner = 45.0f + 90.0f * (dir > 0 ? std::floor((start - 45.0f) / 90.0f + 1)
                                            : std::ceil((start - 45.0f) / 90.0f - 1));
    const float end = start + sweep;
    // A clockwise half fill from the top runs from 90 to -90, visits the corners at 45 and -45,
    // and makes three triangles with the closing one. The small tolerance avoids an extra sliver
    // when the end falls on a corner.
    while (dir * (end - corner) > 1e-4f) {
        const UiVertex next = vertex(border(corner));
        Triangle(centre, prev, next);
        prev = next;
        corner += 90.0f * dir;
    }
    Triangle(centre, prev, vertex(border(end)));
}

void UiMeshBuilder::AddText(const Text& text, const Rect& screen, float scale) {
    if (!font_ || text.text.empty()) return;
    const uint32_t rgba = text.drawColor().ToRGBA32();
    if ((rgba >> 24) == 0) return;
    // Font size 14 at scale 1.5 gives 21 pixels. The lower limit of 1 keeps tiny scales from
    // rounding to zero.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    // The glyph list is a member so that its memory is reused from one text to the next.
    glyphs_.clear();
    font_->Layout(text.text, pixelSize, screen, text.alignment, text.wrap, glyphs_);
    UseTexture(font_->Atlas(pixelSize));
    for (const GlyphQuad& g : glyphs_)
        Quad(g.screen, g.uv, rgba);
}
