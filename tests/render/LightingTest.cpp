/*
 * Renders a small scene and reads pixels back to check sun shadows, fog, ambient light and the
 * reuse of shadows between frames. The fixture builds the floor, box, sun and camera; each test
 * changes one of them or the render settings, captures a frame and looks at fixed points of the
 * world through the camera. Shadows are judged against a sunlit point, so the tests do not depend
 * on exact shading values.
 */
#include "WindowFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace {
// A white floor under a floating box, the sun slanting toward +z, a camera looking straight down:
// the box's shadow falls on the floor one metre past it.
class LightingTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // scene would still be built.
        if (IsSkipped()) return;
        GameObject* floor = GameObject::Create("Floor");
        floor->AddComponent<MeshRenderer>(Mesh::Plane(), Material(Color::white()));
        AddBox("Box", {0, 1, 0}, Color::red());
        sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        sun->AddComponent<Light>();
        camera = AddCamera("Main", {0, 8, 0.5f}, {0, 0, 0.5f})->GetComponent<Camera>();
    }

    GameObject* sun = nullptr;
    Camera* camera = nullptr;
    // At 45 degrees a point at height 1 throws its shadow 1 further along z, so z 1.1 lies within
    // the box's shadow. The other point, z -1.8, is on the side the light comes from.
    const Vector3 shadowed{0, 0, 1.1f};
    const Vector3 open{0, 0, -1.8f};
};

TEST_F(LightingTest, TheSunCastsShadowsThatCanBeSwitchedOff) {
    const FrameCapture& lit = RenderAndCapture();
    const int inShadow = Brightness(PixelAt(lit, *camera, shadowed));
    const int inSun = Brightness(PixelAt(lit, *camera, open));
    EXPECT_LT(inShadow, inSun * 3 / 4) << "shadow " << inShadow << " sun " << inSun;

    sun->GetComponent<Light>()->shadows = false;
    const FrameCapture& unshadowed = RenderAndCapture();
    EXPECT_NEAR(Brightness(PixelAt(unshadowed, *camera, shadowed)),
                Brightness(PixelAt(unshadowed, *camera, open)), 6);
}

TEST_F(LightingTest, DenseFogHidesTheBoxInTheFogColour) {
    // The box's top is about 6.5 from the camera, so exponential fog lets through around exp(-5 *
    // 6.5), practically nothing of its red.
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 5.0f;
    RenderSettings::fogColor = Color{0, 0, 1, 1};
    EXPECT_TRUE(Bluish(PixelAt(RenderAndCapture(), *camera, {0, 1.5f, 0})));

    // Fog stays on but now starts at 100, far beyond the box, so the same pixel must turn red
    // again.
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 100;
    RenderSettings::fogEndDistance = 200;
    EXPECT_TRUE(Reddish(PixelAt(RenderAndCapture(), *camera, {0, 1.5f, 0})));
}

TEST_F(LightingTest, WithoutTheSunOnlyAmbientLightRemains) {
    const int sunny = Brightness(PixelAt(RenderAndCapture(), *camera, open));
    sun->SetActive(false);
    RenderSettings::ambientLight = Color{0.2f, 0.2f, 0.2f, 1};
    const auto ambient = PixelAt(RenderAndCapture(), *camera, open);
    // A white floor under ambient light of 0.2 gives 0.2 * 255 = 51.
    EXPECT_NEAR(ambient[0], 51, 3);
    EXPECT_LT(Brightness(ambient), sunny);
}

// The shadows of what never moved are kept from frame to frame; a caster that moves, goes or is
// switched off takes its shadow along in the very next frame, and keeps it right afterwards.
TEST_F(LightingTest, AKeptShadowFollowsItsCasterWhenItMovesOrGoes) {
    struct Case {
        const char* what;
        void (*change)(GameObject& box);
        // True if the caster still throws a shadow after the change, at its new place.
        bool stays;
    };
    const Case cases[] = {
        {"moved",
         [](GameObject& box) {
             box.transform()->SetPosition({2.5f, 1, 0});
         },
         true},
        {"deactivated", [](GameObject& box) { box.SetActive(false); }, false},
        {"renderer off", [](GameObject& box) { box.GetComponent<MeshRenderer>()->SetEnabled(false); }, false},
        {"destroyed", [](GameObject& box) { box.DestroyNow(); }, false},
    };
    // The fixture's box stands where each caster will be put, and its shadow would hide the
    // result.
    GameObject* first = GameObject::Find("Box");
    ASSERT_NE(first, nullptr);
    first->DestroyNow();
    // The sun has no slant along x, so a caster moved by 2.5 in x takes its shadow exactly 2.5
    // along.
    const Vector3 moved = shadowed + Vector3{2.5f, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* box = AddBox("Caster", {0, 1, 0}, Color::red());
        // The stats describe the latest frame, so each check on them must come before the next
        // render.
        const int sun = Brightness(PixelAt(RenderAndCapture(), *camera, open));
        EXPECT_TRUE(Renderer::stats().stillShadowsDrawn) << "a new caster draws the kept map again";
        EXPECT_LT(Brightness(PixelAt(RenderAndCapture(), *camera, shadowed)), sun * 3 / 4);
        EXPECT_FALSE(Renderer::stats().stillShadowsDrawn) << "nothing changed: the map is kept";

        c.change(*box);
        // The first frame shows that the change is noticed at once, the second that the map kept
        // from it is right too.
        for (int frame = 0; frame < 2; ++frame) {
            const FrameCapture& after = RenderAndCapture();
            EXPECT_NEAR(Brightness(PixelAt(after, *camera, shadowed)), sun, 6) << "no shadow left behind";
            if (c.stays) {
                EXPECT_LT(Brightness(PixelAt(after, *camera, moved)), sun * 3 / 4) << "frame " << frame;
            }
        }
        // A surviving caster would shade the next case. The extra frame takes in its absence
        // before a new one is added.
        if (c.stays) box->DestroyNow();
        RenderAndCapture();
    }
}
} // namespace
