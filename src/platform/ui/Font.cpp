/*
 * Loads a TrueType file, bakes its Latin-1 glyphs into one atlas per pixel size and turns text
 * into positioned quads. Layout drives the work: Bake supplies the atlas and glyph metrics,
 * BreakLines fills lines_ with byte ranges and widths, and each line is then placed from the top
 * down. Baked sizes are kept for the life of the font, while lines_ is scratch space that each
 * Layout call overwrites.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {
constexpr char32_t kFirstGlyph = 32;
constexpr int kGlyphCount = 256 - 32;
constexpr char32_t kMissing = '?';

// `tried` remembers a failed load too, so a missing font is neither reopened nor logged again
// until the reset.
struct DefaultFont {
    std::unique_ptr<Font> font;
    bool tried = false;
};
DefaultFont& Default() {
    static DefaultFont d;
    return d;
}
// The reset destroys the font, so a pointer from Font::Default() must not be kept across it; the
// next call loads the file again.
const bool registered = StaticState::Register([] { Default() = DefaultFont{}; });

// Decodes one UTF-8 sequence at `i` and advances past it; malformed bytes read as one '?'.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    // The lead byte tells how many bytes follow; 0x80 to 0xBF can only continue a sequence, so it
    // is malformed here.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return kMissing;
    // The mask keeps the lead byte's payload bits. For C3 A9, one byte follows, C3 & 0x1F is 3,
    // and 3 * 64 + 0x29 gives 233, an e with an acute accent.
    char32_t cp = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call decodes it as the start of its own
        // sequence.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kMissing;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

int GlyphIndex(char32_t cp) {
    if (cp < kFirstGlyph || cp >= kFirstGlyph + kGlyphCount) cp = kMissing;
    return static_cast<int>(cp - kFirstGlyph);
}
} // namespace

struct Font::Info {
    stbtt_fontinfo font;
};

struct Font::Baked {
    std::shared_ptr<const SpriteSheet> atlas;
    stbtt_packedchar chars[kGlyphCount];
    float scale = 1;
};

// Defined here because Info and Baked must be complete types when their unique_ptrs delete them.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the font file";
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    // stb_truetype keeps a pointer into this buffer rather than a copy, so data_ must stay
    // unchanged for as long as info_ is in use.
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->info_ = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    if (f->data_.empty() || offset < 0 || !stbtt_InitFont(&f->info_->font, f->data_.data(), offset)) {
        error = path + ": not a TrueType font";
        return nullptr;
    }
    return f;
}

Font* Font::Default() {
    DefaultFont& d = ::Default();
    if (!d.tried) {
        d.tried = true;
        std::string error;
        d.font = Load(kDefaultPath, error);
        if (!d.font) Debug::LogError(error + " (the UI font comes with the package fonts-dejavu-core)");
    }
    return d.font.get();
}

// Sizes are clamped before the lookup, so 300 and 256 share one atlas. The map owns each Baked
// through a pointer, so the returned reference survives later bakes.
Font::Baked& Font::Bake(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto it = baked_.find(pixelSize);
    if (it != baked_.end()) return *it->second;
    auto baked = std::make_unique<Baked>();
    baked->scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixelSize));
    // Grow the atlas until Latin-1 fits.
    for (int side = 128;; side *= 2) {
        std::vector<unsigned char> alpha(static_cast<size_t>(side) * static_cast<size_t>(side));
        stbtt_pack_context pack{};
        // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the
        // atlas is filtered.
        stbtt_PackBegin(&pack, alpha.data(), side, side, 0, 1, nullptr);
        const int ok =
            stbtt_PackFontRange(&pack, data_.data(), 0, STBTT_POINT_SIZE(static_cast<float>(pixelSize)),
                                static_cast<int>(kFirstGlyph), kGlyphCount, baked->chars);
        stbtt_PackEnd(&pack);
        // Each retry doubles the side and starts with a fresh bitmap. At 4096 the result is taken
        // even if some glyphs did not fit, which ends the loop.
        if (!ok && side < 4096) continue;
        auto sheet = std::make_shared<SpriteSheet>();
        sheet->width = sheet->height = side;
        sheet->rgba.resize(alpha.size());
        // White glyphs whose alpha is the coverage; rows flipped so row 0 is the bottom.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const uint32_t a = alpha[static_cast<size_t>((side - 1 - y) * side + x)];
                sheet->rgba[static_cast<size_t>(y * side + x)] = 0x00FFFFFFu | (a << 24);
            }
        baked->atlas = std::move(sheet);
        break;
    }
    return *baked_.emplace(pixelSize, std::move(baked)).first->second;
}

const std::shared_ptr<const SpriteSheet>& Font::Atlas(int pixelSize) {
    return Bake(pixelSize).atlas;
}

float Font::LineHeight(int pixelSize) const {
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    // stb reports descent as a negative number, so subtracting it adds: 1900 - (-500) + 0 is 2400
    // font units before scaling.
    return static_cast<float>(ascent - descent + gap) *
           stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixelSize));
}

float Font::Ascent(int pixelSize) const {
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    return static_cast<float>(ascent) *
           stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixelSize));
}

float Font::Advance(Baked& baked, char32_t cp) const {
    return baked.chars[GlyphIndex(cp)].xadvance;
}

void Font::BreakLines(std::string_view s, Baked& baked, float maxWidth, bool wrap) {
    lines_.clear();
    size_t lineStart = 0;
    float width = 0;
    // The last space on the current line and the line's width before it.
    size_t lastSpace = std::string_view::npos;
    float widthAtSpace = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t at = i;
        const char32_t cp = NextCodepoint(s, i);
        if (cp == '\n') {
            lines_.push_back({lineStart, at, width});
            lineStart = i;
            width = 0;
            lastSpace = std::string_view::npos;
            continue;
        }
        const float adv = Advance(baked, cp);
        // A space never triggers a break, and a word with no space before it on its line runs past
        // the width. With advances of 10 and a width of 35, "ab cd" breaks at `c` (30 + 10 > 35)
        // into "ab" and "cd", each 20 wide.
        if (wrap && cp != ' ' && width + adv > maxWidth && lastSpace != std::string_view::npos) {
            // Break at the last space; the word in progress starts the next line.
            lines_.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            width = 0;
            // Measures again the part of the current word already passed, since it moves to the
            // new line.
            for (size_t j = lineStart; j < at;)
                width += Advance(baked, NextCodepoint(s, j));
            lastSpace = std::string_view::npos;
        }
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        }
        width += adv;
    }
    // Runs even after a final '\n', so such text ends with an empty line that counts towards the
    // block height.
    lines_.push_back({lineStart, s.size(), width});
}

void Font::Layout(std::string_view utf8, int pixelSize, const Rect& box, Text::Anchor alignment, bool wrap,
                  std::vector<GlyphQuad>& out) {
    if (utf8.empty()) return;
    Baked& baked = Bake(pixelSize);
    BreakLines(utf8, baked, box.width, wrap);
    const float lineHeight = LineHeight(pixelSize);
    const float blockHeight = lineHeight * static_cast<float>(lines_.size());
    const int column = static_cast<int>(alignment) % 3; // left, centre, right
    const int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    // `top` is the upper edge of the first line. For a middle row centred at y 50 with a block 40
    // high, it is 70.
    float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + blockHeight * 0.5f : box.y + blockHeight;
    const float ascent = Ascent(pixelSize);
    const int side = baked.atlas->width;
    for (const Line& line : lines_) {
        // Whole-pixel baselines keep the glyph bitmaps aligned with the screen pixels.
        const float baseline = std::round(top - ascent);
        float x = column == 0   ? box.x
                  : column == 1 ? box.center().x - line.width * 0.5f
                                : box.xMax() - line.width;
        x = std::round(x);
        float penY = 0;
        for (size_t i = line.begin; i < line.end;) {
            const char32_t cp = NextCodepoint(utf8, i);
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(baked.chars, side, side, GlyphIndex(cp), &x, &penY, &q, 1);
            // Glyphs without pixels, such as the space, give no quad; the call above has already
            // moved x past them.
            if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;
            // stb's y grows downwards from the baseline, so it is subtracted: with the baseline at
            // 100, y0 = -9 and y1 = 0 cover 100 to 109. The v coordinates flip to match the atlas
            // rows.
            out.push_back({Rect::MinMax(q.x0, baseline - q.y1, q.x1, baseline - q.y0),
                           Rect::MinMax(q.s0, 1 - q.t1, q.s1, 1 - q.t0)});
        }
        top -= lineHeight;
    }
}
