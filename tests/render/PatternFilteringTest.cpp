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
