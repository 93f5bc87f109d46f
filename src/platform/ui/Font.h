#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

// One glyph placed on the screen: where it goes and where its pixels are in the atlas.
struct GlyphQuad {
    Rect screen;
    Rect uv;
};

// A TrueType font baked into glyph atlases, one per pixel size, covering Latin-1. Lays text out
// in screen pixels (origin bottom-left, y up).
class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Reads a font file; null with a reason naming the file when it is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    // DejaVu Sans, loaded on first use; null (and one logged error) when it is not installed.
    static Font* Default();
    ~Font();

    // The atlas of a pixel size (its em size), baked on first use.
    const std::shared_ptr<const SpriteSheet>& Atlas(int pixelSize);
    float LineHeight(int pixelSize) const;
    float Ascent(int pixelSize) const;

    // Places the glyphs of `utf8` inside `box`: '\n' breaks lines, and with `wrap` lines also
    // break at spaces to fit the width. Glyphs are appended to `out`.
    void Layout(std::string_view utf8, int pixelSize, const Rect& box, Text::Anchor alignment, bool wrap,
                std::vector<GlyphQuad>& out);

private:
    struct Baked;
    struct Line {
        size_t begin, end; // byte range in the text
        float width;
    };
    Font() = default;
    Baked& Bake(int pixelSize);
    float Advance(Baked& baked, char32_t cp) const;
    void BreakLines(std::string_view utf8, Baked& baked, float maxWidth, bool wrap);

    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::map<int, std::unique_ptr<Baked>> baked_;
    std::vector<Line> lines_;
};
