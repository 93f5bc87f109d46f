#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "WindowFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PatternTextures.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSettings.h"

namespace {
class PatternFilteringTest : public WindowFixture {};
} // namespace

// A black and white checker of small squares stretching to the horizon: far away, where many
// squares fall into one pixel, every pixel shows their grey mixture; without filtering each would
// be black or white at random, the moiré that shimmers as the camera moves.
TEST_F(PatternFilteringTest, ADistantCheckerAveragesToGreyInsteadOfAliasing) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetLocalScale({40, 1, 40});
    floor->AddComponent<MeshRenderer>(
        Mesh::Plane(), Material(Color::white(), TexturePattern::Checker, Color::black(), {4000, 4000}));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    sun->AddComponent<Light>()->shadows = false;
    RenderSettings::ambientLight = Color::black();
    AddCamera("Eye", {0, 1.5f, -190}, {0, 0, 0});

    const FrameCapture& frame = RenderAndCapture();
    if (const char* dump = std::getenv("WEBCITY_TEST_DUMP")) {
        std::string error;
        PngWriter::Write(dump, frame, error);
    }
    // Rows just below the horizon: squares of 10 cm seen from some 40 m and more.
    int samples = 0;
    double sum = 0, sumSquares = 0;
    for (int y = kHeight / 2 + 4; y < kHeight / 2 + 24; ++y)
        for (int x = 40; x < kWidth - 40; ++x) {
            const double b = Brightness(frame.Pixel(x, y));
            sum += b;
            sumSquares += b * b;
            ++samples;
        }
    const double mean = sum / samples;
    const double spread = std::sqrt(sumSquares / samples - mean * mean);
    // The white of a near square, for scale.
    double lit = 0;
    for (int x = 0; x < kWidth; ++x)
        lit = std::max(lit, static_cast<double>(Brightness(frame.Pixel(x, kHeight - 2))));
    EXPECT_GT(mean, lit * 0.25) << "far squares are not lost to black";
    EXPECT_LT(mean, lit * 0.75) << "nor to white";
    EXPECT_LT(spread, 20) << "neighbouring far pixels differ little";
}

// Each mask holds one period of its pattern and tiles without a seam.
TEST(PatternTexturesTest, MasksTileAndShowTheirPatterns) {
    const auto masks = PatternTextures::Masks();
    const int n = PatternTextures::kSize;
    auto at = [&](int layer, int x, int y) {
        return masks[(static_cast<size_t>(layer) * n + static_cast<size_t>(y)) * n + static_cast<size_t>(x)];
    };
    // Checker: half the area each colour, opposite corners alike.
    long checker = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            checker += at(0, x, y);
    EXPECT_NEAR(static_cast<double>(checker) / (n * n * 255.0), 0.5, 0.01);
    EXPECT_EQ(at(0, 10, 10), at(0, n - 10, n - 10));
    EXPECT_NE(at(0, 10, 10), at(0, n - 10, 10));
    // Windows: glass in the middle, wall at the edges, which meet the next tile's edges.
    EXPECT_EQ(at(2, n / 2, n / 2), 255);
    EXPECT_EQ(at(2, 0, n / 2), 0);
    EXPECT_EQ(at(2, n - 1, n / 2), 0);
    // Bricks: mortar along the bottom of each course.
    EXPECT_EQ(at(1, n / 4, 2), 255);
    EXPECT_EQ(at(1, n / 4, n / 4), 0);
}

// Patterned and plain instances of one mesh in one frame: each patterned floor tile shows both of
// its colours and the plain one only its own (they are drawn in separate runs by separate
// programs, and each pattern reads its own layer of the mask array).
TEST_F(PatternFilteringTest, PatternedAndPlainInstancesOfOneMeshEachKeepTheirLook) {
    struct Tile {
        TexturePattern pattern;
        float x;
    };
    const Tile tiles[] = {{TexturePattern::Checker, -4.5f},
                          {TexturePattern::None, -1.5f},
                          {TexturePattern::Stripes, 1.5f},
                          {TexturePattern::Windows, 4.5f}};
    for (const Tile& t : tiles) {
        GameObject* g = GameObject::Create("Tile");
        g->transform()->SetPosition({t.x, 0, 0});
        g->transform()->SetLocalScale({0.25f, 1, 0.25f});
        g->AddComponent<MeshRenderer>(Mesh::Plane(),
                                      Material(Color::red(), t.pattern, Color::blue(), {4, 4}));
    }
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    Light* light = sun->AddComponent<Light>();
    light->shadows = false;
    light->intensity = 0;
    RenderSettings::ambientLight = Color::white();
    const Camera* eye = AddCamera("Eye", {0, 11, -0.01f}, {0, 0, 0})->GetComponent<Camera>();

    const FrameCapture& frame = RenderAndCapture();
    for (const Tile& t : tiles) {
        int red = 0, blue = 0, samples = 0;
        for (int i = -3; i <= 3; ++i)
            for (int j = -3; j <= 3; ++j) {
                const auto p = PixelAt(
                    frame, *eye, {t.x + static_cast<float>(i) * 0.33f, 0, static_cast<float>(j) * 0.33f});
                red += Reddish(p);
                blue += Bluish(p);
                ++samples;
            }
        SCOPED_TRACE(static_cast<int>(t.pattern));
        if (t.pattern == TexturePattern::None) {
            EXPECT_EQ(red, samples) << "a plain tile is its colour all over";
        } else {
            EXPECT_GE(red, 5) << "a patterned tile keeps its first colour";
            EXPECT_GE(blue, 5) << "and shows its pattern's";
        }
    }
}
