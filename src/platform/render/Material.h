#pragma once
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

// Surface patterns drawn by the shader itself, so any material can have one without image files.
enum class TexturePattern { None, Checker, Brick, Windows, Stripes };

// How a surface looks. Every renderer holds its own copy, so recolouring one car leaves the
// others as they were.
class Material {
public:
    Material() = default;
    explicit Material(const Color& c) : color(c) {}
    Material(const Color& c, TexturePattern p, const Color& second, const Vector2& repeat = Vector2::one())
        : color(c), pattern(p), patternColor(second), tiling(repeat) {}

    // Alpha below 1 draws blended, after the opaque surfaces.
    Color color = Color::white();
    TexturePattern pattern = TexturePattern::None;
    // The pattern's second colour: mortar, window glass, the other checker squares.
    Color patternColor = Color::gray();
    // Pattern repeats across the mesh's texture coordinates.
    Vector2 tiling = Vector2::one();
    // 0 matte .. 1 glossy highlight.
    float smoothness = 0.2f;
};
