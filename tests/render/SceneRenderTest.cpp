#include <set>

#include "WindowFixture.h"
#include "content/demo/DemoScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
class SceneRenderTest : public WindowFixture {};

TEST_F(SceneRenderTest, DemoSceneDrawsItsShapesLit) {
    DemoScene::Register();
    ASSERT_TRUE(SceneManager::LoadNow(DemoScene::kName));
    RunFrames(2);
    const FrameCapture& frame = RenderAndCapture();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    if (const char* dump = std::getenv("WEBCITY_TEST_DUMP")) {
        std::string error;
        PngWriter::Write(dump, frame, error);
    }

    std::set<uint32_t> colours;
    for (int y = 0; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4) {
            const auto p = frame.Pixel(x, y);
            colours.insert(p[0] | p[1] << 8 | p[2] << 16);
        }
    EXPECT_GT(colours.size(), 50u) << "the frame is nearly flat";

    const Camera* camera = Camera::current();
    ASSERT_NE(camera, nullptr);
    const auto red = PixelAt(frame, *camera, GameObject::Find("RedBox")->transform()->position());
    EXPECT_TRUE(Reddish(red)) << int(red[0]) << "," << int(red[1]) << "," << int(red[2]);

    // The panel's button shows in its own colour, left of its label.
    GameObject* button = GameObject::Find("Button");
    const Rect area = button->GetComponent<RectTransform>()->screenRect();
    const auto shown = frame.Pixel(static_cast<int>(area.x + area.width * 0.12f),
                                   frame.height - 1 - static_cast<int>(area.center().y));
    const Color c = button->GetComponent<Image>()->color;
    const float expected[3] = {c.r * 255, c.g * 255, c.b * 255};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(shown[i], expected[i], 8) << "channel " << i;
}
} // namespace

namespace {
TEST_F(SceneRenderTest, CameraSwitchedOnTakesOverAndSwitchedOffGivesTheViewBack) {
    AddBox("Red", {0, 0, 5}, Color::red());
    AddBox("Blue", {20, 0, 5}, Color::blue());
    Camera* main = AddCamera("Main", {0, 0, 0}, {0, 0, 5})->GetComponent<Camera>();
    Camera* cut = AddCamera("Cut", {20, 0, 0}, {20, 0, 5})->GetComponent<Camera>();
    cut->SetEnabled(false);
    const Vector3 centre{0, 0, 5};

    EXPECT_TRUE(Reddish(PixelAt(RenderAndCapture(), *main, centre)));
    cut->SetEnabled(true);
    const FrameCapture& during = RenderAndCapture();
    EXPECT_TRUE(Bluish(during.Pixel(kWidth / 2, kHeight / 2)));
    cut->SetEnabled(false);
    EXPECT_TRUE(Reddish(RenderAndCapture().Pixel(kWidth / 2, kHeight / 2)));
}

TEST_F(SceneRenderTest, EachRendererKeepsItsOwnMaterialAndCanBeSwitchedOff) {
    GameObject* left = AddBox("Left", {-1, 0, 5}, Color::red());
    GameObject* right = AddBox("Right", {1, 0, 5}, Color::red());
    const Camera& camera = *AddCamera("Main", {0, 0, 0}, {0, 0, 5})->GetComponent<Camera>();

    left->GetComponent<MeshRenderer>()->material().color = Color::green();
    const FrameCapture& recoloured = RenderAndCapture();
    EXPECT_TRUE(Greenish(PixelAt(recoloured, camera, {-1, 0, 5})));
    EXPECT_TRUE(Reddish(PixelAt(recoloured, camera, {1, 0, 5})));

    right->GetComponent<MeshRenderer>()->SetEnabled(false);
    left->SetActive(false);
    const FrameCapture& hidden = RenderAndCapture();
    const auto sky = hidden.Pixel(2, 2);
    EXPECT_EQ(PixelAt(hidden, camera, {1, 0, 5}), sky);
    EXPECT_EQ(PixelAt(hidden, camera, {-1, 0, 5}), sky);
}

TEST_F(SceneRenderTest, ManyIdenticalBoxesGoOutInOneInstancedDraw) {
    for (int i = 0; i < 400; ++i)
        AddBox("Block", {static_cast<float>(i % 20) - 10, -2, static_cast<float>(i / 20) + 5}, Color::gray());
    AddCamera("Main", {0, 4, -4}, {0, -2, 12});
    RenderAndCapture();
    EXPECT_EQ(Renderer::stats().drawCalls, 1);
    EXPECT_GT(Renderer::stats().instances, 300);
}

// A building hides what stands wholly behind it, which is left out; what peeks past its edge or
// over its roof is drawn.
TEST_F(SceneRenderTest, WhatABuildingHidesIsLeftOutAndWhatPeeksPastItIsDrawn) {
    AddBox("Building", {0, 5, 20}, Color::gray())->transform()->SetLocalScale({10, 10, 4});
    AddBox("Behind", {0, 2, 35}, Color::red());
    GameObject* beside = AddBox("Beside", {9.7f, 2, 35}, Color::green());
    GameObject* above = AddBox("Above", {0, 15.7f, 30}, Color::blue());
    const Camera* eye = AddCamera("Main", {0, 1.5f, 0}, {0, 1.5f, 10})->GetComponent<Camera>();
    const FrameCapture& frame = RenderAndCapture();
    EXPECT_EQ(Renderer::stats().occluded, 1) << "only the box wholly behind";
    EXPECT_EQ(Renderer::stats().instances, 3);
    // The parts that show: the right of the box beside, the top of the one above.
    EXPECT_TRUE(Greenish(PixelAt(frame, *eye, beside->transform()->position() + Vector3{0.4f, 0, -0.5f})));
    EXPECT_TRUE(Bluish(PixelAt(frame, *eye, above->transform()->position() + Vector3{0, 0.4f, -0.5f})));
}

// Boxes every 10 m straight ahead up to 600 m: those wholly inside the fog's opaque distance are left
// out, the rest still drawn.
TEST_F(SceneRenderTest, WhatTheFogHidesWhollyIsNotDrawn) {
    // Big enough to span pixels at 600 m, so that only the fog leaves them out; too thin to be taken
    // for a building that hides the ones behind it.
    for (int i = 1; i <= 60; ++i)
        AddBox("Block", {0, 0, static_cast<float>(i * 10)}, Color::gray())
            ->transform()
            ->SetLocalScale({5, 5, 1.5f});
    AddCamera("Main", {0, 0, 0}, {0, 0, 100});
    struct Case {
        bool fog;
        FogMode mode;
        float density, end;
        int drawn;
    };
    const Case cases[] = {
        {false, FogMode::ExponentialSquared, 0.01f, 0, 60},
        {true, FogMode::ExponentialSquared, 0.01f, 0, 23}, // opaque from 235 m
        {true, FogMode::Exponential, 0.05f, 0, 11},        // from 111 m
        {true, FogMode::Linear, 0, 105, 10},
        {true, FogMode::ExponentialSquared, 0, 0, 60}, // no density: no fog to hide anything
    };
    for (const Case& c : cases) {
        RenderSettings::fog = c.fog;
        RenderSettings::fogMode = c.mode;
        RenderSettings::fogDensity = c.density;
        RenderSettings::fogEndDistance = c.end;
        RenderAndCapture();
        EXPECT_EQ(Renderer::stats().instances, c.drawn)
            << "fog " << c.fog << " mode " << static_cast<int>(c.mode) << " density " << c.density;
    }
}

// Round shapes on screen: big ones draw their fine cut, small ones the coarse one, and one that would
// span less than a pixel is left out. Every one drawn shows its own colour where it is.
TEST_F(SceneRenderTest, RoundShapesDrawCoarserAsTheyShrinkOnScreenAndNotAtAllBelowAPixel) {
    struct Case {
        float distance, size;
        bool drawn;
    };
    const Case cases[] = {
        {4, 1, true},    // about 45 pixels across its radius: the fine cut
        {40, 3, true},   // about 13: the coarse cut
        {250, 1, true},  // under one pixel, but not yet under the least
        {400, 1, false}, // under half a pixel
    };
    const Camera& camera = *AddCamera("Main", {0, 0, 0}, {0, 0, 10})->GetComponent<Camera>();
    for (const Case& c : cases) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({0, 0, c.distance});
        ball->transform()->SetLocalScale(Vector3::one() * c.size);
        ball->AddComponent<MeshRenderer>(Mesh::Sphere(), Material(Color::red()));
        const FrameCapture& frame = RenderAndCapture();
        EXPECT_EQ(Renderer::stats().instances, c.drawn ? 1 : 0) << "at " << c.distance << " m";
        if (c.drawn && c.distance < 100) {
            EXPECT_TRUE(Reddish(PixelAt(frame, camera, {0, 0, c.distance}))) << "at " << c.distance << " m";
        }
        GameObject::Destroy(ball);
        RenderAndCapture();
    }
}

// The sky fills what the world leaves open, the world covers it, and a see-through surface in front
// of it lets it show through.
TEST_F(SceneRenderTest, SkyFillsTheOpenViewBehindSolidAndSeeThroughSurfaces) {
    RenderSettings::sky = true;
    RenderSettings::skyZenith = Color::blue();
    RenderSettings::skyHorizon = Color::blue();
    Camera& camera = *AddCamera("Main", {0, 0, 0}, {0, 0, 10})->GetComponent<Camera>();
    camera.backgroundColor = Color::black();
    AddBox("Solid", {-1, 0, 5}, Color::red());
    AddBox("Glass", {1, 0, 5}, Color(0, 1, 0, 0.5f));
    const FrameCapture& frame = RenderAndCapture();
    EXPECT_TRUE(Bluish(frame.Pixel(kWidth / 2, 4)));
    EXPECT_TRUE(Reddish(PixelAt(frame, camera, {-1, 0, 5})));
    const auto glass = PixelAt(frame, camera, {1, 0, 5});
    EXPECT_GT(glass[1], 30);
    EXPECT_GT(glass[2], 60);
}

// The renderer keeps each object's placement from frame to frame: moving the object, or only its
// parent, and scaling it must all show in the next frame.
TEST_F(SceneRenderTest, AMovedObjectOrParentIsDrawnWhereItIsNow) {
    GameObject* parent = GameObject::Create("Carrier");
    GameObject* box = AddBox("Box", {-2, 0, 8}, Color::red());
    box->transform()->SetParent(parent->transform());
    const Camera& camera = *AddCamera("Main", {0, 0, 0}, {0, 0, 8})->GetComponent<Camera>();
    const auto open = RenderAndCapture().Pixel(2, 2);
    EXPECT_TRUE(Reddish(PixelAt(RenderAndCapture(), camera, {-2, 0, 8})));

    parent->transform()->SetPosition({4, 0, 0});
    const FrameCapture& carried = RenderAndCapture();
    EXPECT_TRUE(Reddish(PixelAt(carried, camera, {2, 0, 8})));
    EXPECT_EQ(PixelAt(carried, camera, {-2, 0, 8}), open);

    box->transform()->SetLocalPosition({-4, 0, 8});
    box->transform()->SetLocalScale({3, 3, 3});
    const FrameCapture& moved = RenderAndCapture();
    EXPECT_TRUE(Reddish(PixelAt(moved, camera, {0, 1.2f, 8})));
    EXPECT_EQ(PixelAt(moved, camera, {2, 0, 8}), open);
}
} // namespace
