/*
 * Checks the UI's geometry without drawing it: UiMeshBuilder turns the elements on the canvas into
 * a triangle list with batches, and Font::Layout turns a string into placed glyph quads. The mesh
 * tests set up components, call Build and then inspect the vertices and batches. The layout tests
 * measure the bounds of the glyphs and need the default font to be installed.
 */
#include <cmath>
#include <filesystem>

#include "UiFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiMeshBuilder.h"

namespace {

class UiMeshTest : public UiFixture {
protected:
    // Sums half the absolute cross product of each three vertices, so winding does not matter but
    // overlapping triangles count twice. A 200 by 100 rect of two triangles gives 10000 + 10000;
    // no vertices give 0.
    static float Area(const std::vector<UiVertex>& v) {
        float sum = 0;
        for (size_t i = 0; i + 2 < v.size(); i += 3)
            sum += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                            (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
                   0.5f;
        return sum;
    }
    // A point is in a triangle when it lies on the same side of all three edges; both signs are
    // accepted, so either winding works. A point exactly on an edge gives 0 there and can still
    // count as covered.
    static bool Covers(const std::vector<UiVertex>& v, Vector2 p) {
        auto side = [](const UiVertex& a, const UiVertex& b, Vector2 q) {
            return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        };
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            const float d1 = side(v[i], v[i + 1], p), d2 = side(v[i + 1], v[i + 2], p),
                        d3 = side(v[i + 2], v[i], p);
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
        }
        return false;
    }
};

TEST_F(UiMeshTest, FillsCoverTheirShareOfTheRectFromTheirOrigin) {
    Image* image = Panel("Bar", {0, 0, 200, 100});
    image->type = Image::Type::Filled;
    using M = Image::FillMethod;
    struct Case {
        const char* what;
        M method;
        int origin;
        bool clockwise;
        float fill;
        Vector2 inside, outside; // fractions of the rect
    };
    // A fill of 0.3 from the left covers x 0..60 of 200, so the inside point is at 20 and the
    // outside one at 100. The 0.8 radial runs clockwise from the bottom through 288 degrees, which
    // leaves a 72 degree gap just right of the bottom, where (120, 5) lies.
    const Case cases[] = {
        {"left", M::Horizontal, 0, true, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {"right", M::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {"bottom", M::Vertical, 0, true, 0.6f, {0.5f, 0.1f}, {0.5f, 0.9f}},
        {"top", M::Vertical, 1, true, 0.6f, {0.5f, 0.9f}, {0.5f, 0.1f}},
        {"radial from top, clockwise", M::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {"radial from top, counter-clockwise", M::Radial360, 2, false, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},
        {"radial from bottom, most of it", M::Radial360, 0, true, 0.8f, {0.1f, 0.1f}, {0.6f, 0.05f}},
        {"radial full", M::Radial360, 1, true, 1.0f, {0.02f, 0.02f}, {2, 2}},
    };
    UiMeshBuilder mesh(nullptr);
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.fill);
        mesh.Build();
        const auto& v = mesh.vertices();
        // Only the straight fills have their area checked: 0.6 of 20000 gives 12000. Radial fills
        // are checked by their points alone.
        if (c.method != M::Radial360) {
            EXPECT_NEAR(Area(v), 200 * 100 * c.fill, 1) << c.what;
        }
        EXPECT_TRUE(Covers(v, {c.inside.x * 200, c.inside.y * 100})) << c.what;
        EXPECT_FALSE(Covers(v, {c.outside.x * 200, c.outside.y * 100})) << c.what;
    }
    image->SetFillAmount(0);
    mesh.Build();
    EXPECT_TRUE(mesh.vertices().empty());
}

TEST_F(UiMeshTest, DrawsParentsBeforeChildrenAndSkipsHiddenOnes) {
    Image* back = Panel("Back", {0, 0, 100, 100});
    back->color = Color::red();
    Image* front = Panel("Front", {10, 10, 10, 10}, back->gameObject());
    front->color = Color::blue();
    Image* hidden = Panel("Hidden", {50, 50, 10, 10});
    hidden->gameObject()->SetActive(false);
    Image* invisible = Panel("Clear", {50, 50, 10, 10});
    invisible->color = Color::clear();

    UiMeshBuilder mesh(nullptr);
    mesh.Build();
    // Two visible quads of six vertices each: the inactive panel and the fully transparent one add
    // none.
    ASSERT_EQ(mesh.vertices().size(), 12u);
    EXPECT_EQ(mesh.vertices().front().rgba, Color::red().ToRGBA32());
    EXPECT_EQ(mesh.vertices().back().rgba, Color::blue().ToRGBA32());
    ASSERT_EQ(mesh.batches().size(), 1u) << "untextured quads share one batch";
}

TEST_F(UiMeshTest, SpritesBatchByTheirSheetAndKeepTheirRegion) {
    auto sheet = Sprite::Procedural("icons", 64, 32,
                                    [](float u, float) { return u < 0.5f ? Color::red() : Color::green(); });
    auto right = Sprite::Region("sword", sheet, {32, 0, 32, 32});
    Image* icon = Panel("Icon", {0, 0, 50, 50});
    icon->sprite = right;
    Panel("Plain", {60, 0, 50, 50});
    UiMeshBuilder mesh(nullptr);
    mesh.Build();
    ASSERT_EQ(mesh.batches().size(), 2u);
    EXPECT_EQ(mesh.batches()[0].texture, sheet->sheet());
    EXPECT_EQ(mesh.batches()[1].texture, nullptr);
    // The region starts at x 32 of a sheet 64 wide, so u runs from 32 / 64 = 0.5 to 1. Pixel 40 of
    // the first row is past the middle and therefore green.
    EXPECT_FLOAT_EQ(mesh.vertices()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(mesh.vertices()[1].u, 1.0f);
    EXPECT_EQ(sheet->sheet()->rgba[40], Color::green().ToRGBA32());
}

class FontTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The skip leaves SetUp and the test body does not run. It applies to every FontTest, also
        // the one that loads a missing file.
        if (!std::filesystem::exists(Font::kDefaultPath)) GTEST_SKIP() << "DejaVu Sans is not installed";
        font = Font::Default();
        ASSERT_NE(font, nullptr);
    }
    static Rect Bounds(const std::vector<GlyphQuad>& glyphs) {
        // Starting from the first glyph keeps the origin out of the union. An empty list makes
        // at() throw.
        Rect b = glyphs.at(0).screen;
        for (const GlyphQuad& g : glyphs)
            b = Rect::MinMax(std::min(b.x, g.screen.x), std::min(b.y, g.screen.y),
                             std::max(b.xMax(), g.screen.xMax()), std::max(b.yMax(), g.screen.yMax()));
        return b;
    }
    Font* font = nullptr;
};

TEST_F(FontTest, AlignmentPlacesTheTextInTheBox) {
    const Rect box(100, 100, 400, 200);
    struct Case {
        Text::Anchor anchor;
        int column, row; // 0 left/upper, 1 centre/middle, 2 right/lower
    };
    const Case cases[] = {{Text::Anchor::UpperLeft, 0, 0},
                          {Text::Anchor::MiddleCenter, 1, 1},
                          {Text::Anchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        std::vector<GlyphQuad> glyphs;
        font->Layout("Mission 3", 24, box, c.anchor, true, glyphs);
        ASSERT_EQ(glyphs.size(), 8u) << "the space draws nothing";
        const Rect b = Bounds(glyphs);
        const float centreX = b.center().x, centreY = b.center().y;
        // The box spans x 100..500 and y 100..300, with y upward. The text's middle is expected
        // half its width in from the left or right edge, or at 300; vertically at about 286, 200
        // or 114.
        EXPECT_NEAR(centreX, c.column == 0 ? 100 + b.width / 2 : c.column == 1 ? 300 : 500 - b.width / 2, 4);
        EXPECT_NEAR(centreY, c.row == 0 ? 300 - 14 : c.row == 1 ? 200 : 100 + 14, 10);
    }
}

TEST_F(FontTest, LongTextWrapsAtSpacesAndNewlinesAlwaysBreak) {
    const Rect narrow(0, 0, 120, 400);
    std::vector<GlyphQuad> one, wrapped, broken;
    font->Layout("Rescue the girl before the robbers escape", 20, {0, 0, 2000, 400}, Text::Anchor::UpperLeft,
                 true, one);
    font->Layout("Rescue the girl before the robbers escape", 20, narrow, Text::Anchor::UpperLeft, true,
                 wrapped);
    font->Layout("Win\nLose", 20, {0, 0, 2000, 400}, Text::Anchor::UpperLeft, false, broken);
    const float line = font->LineHeight(20);
    // One line of glyphs is lower than LineHeight, so bounds over three line heights mean at least
    // four lines. The newline in the last text breaks although wrapping is off for that call.
    EXPECT_LT(Bounds(one).height, line);
    EXPECT_GT(Bounds(wrapped).height, 3 * line);
    EXPECT_LE(Bounds(wrapped).xMax(), 120 + 1);
    EXPECT_GT(Bounds(broken).height, line);
}

TEST_F(FontTest, MissingFontFileIsNamedInTheError) {
    std::string error;
    // A failed load returns null and puts the path into the caller's error string.
    EXPECT_EQ(Font::Load("/nonexistent/Sans.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/Sans.ttf"), std::string::npos);
}

} // namespace
