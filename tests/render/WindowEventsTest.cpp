/*
 * Checks how the engine's window reacts to SDL window events and what then reaches the screen.
 * Tests put made-up events on SDL's queue and pump them at once, so the next assertion already
 * sees their effect on pausing, sound, quitting and listeners. Pixels are read in two ways: from
 * the X server, for what the window really shows, and from the renderer's capture, for what a
 * frame drew. The two can differ, because a drawn frame may be shown later.
 */
#include <SDL.h>
#include <array>
#include <epoxy/gl.h>
#include <string>
#include <vector>

#include "ShownPixel.h"
#include "WindowFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {
class WindowEventsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The X server's own mapping and focus events come first.
        SDL_Delay(50);
        // Draining them here keeps a late real focus change from altering the pause state in the
        // middle of a test.
        Window::PumpEvents();
    }

    // Queues a window event that carries the real window's ID and pumps it before returning, so
    // callers can check the result on the next line without running a frame.
    static void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(Window::handle());
        SDL_PushEvent(&e);
        Window::PumpEvents();
    }

    // Asks the X server rather than the renderer. A failed read gives zeros, which pass none of
    // the colour checks.
    static std::array<uint8_t, 4> ShownCentre() {
        return ShownPixel(Window::handle(), kWidth / 2, kHeight / 2);
    }
};

TEST_F(WindowEventsTest, LosingFocusPausesAndMutesUnlessTheGameRunsInTheBackground) {
    struct Case {
        bool runInBackground;
        bool pausedWhenUnfocused;
    };
    std::vector<bool> heard;
    Window::AddPauseListener([&](bool paused) { heard.push_back(paused); });
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        Application::runInBackground = c.runInBackground;
        // The listener stays registered for both rounds, so the calls heard in the round before
        // are dropped.
        heard.clear();
        Push(SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_EQ(Window::paused(), c.pausedWhenUnfocused);
        EXPECT_EQ(AudioSystem::paused(), c.pausedWhenUnfocused);
        Push(SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_FALSE(Window::paused());
        EXPECT_FALSE(AudioSystem::paused());
        // A game that stops in the background hears true on losing focus and false on regaining
        // it. One that keeps running never paused, so the regained focus must not be reported
        // either.
        const std::vector<bool> expected =
            c.pausedWhenUnfocused ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(heard, expected) << "runInBackground " << c.runInBackground;
    }
}

// A software GL shows each frame at the start of the next render phase; one drawn before a pause
// is shown when the window pauses, since no frame follows it.
TEST_F(WindowEventsTest, EveryFrameDrawnIsShownTheLastOneWhenTheWindowPauses) {
    Camera* camera = AddCamera("Camera", {0, 0, -5}, Vector3::zero())->GetComponent<Camera>();
    camera->backgroundColor = Color::red();
    FrameLoop::RunFrame();
    camera->backgroundColor = Color::blue();
    FrameLoop::RunFrame();
    const std::array<uint8_t, 4> shown = ShownCentre();
    // After two frames a software GL still shows the first, red one, as the blue one waits for a
    // third render phase. Otherwise the blue one is already up.
    EXPECT_TRUE(Window::softwareGl() ? Reddish(shown) : Bluish(shown))
        << "shown " << int(shown[0]) << "," << int(shown[1]) << "," << int(shown[2]);
    // No frame runs between this event and the next reading, so only the pause itself can have put
    // the blue frame up.
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(Window::paused());
    const std::array<uint8_t, 4> paused = ShownCentre();
    EXPECT_TRUE(Bluish(paused)) << "shown while paused " << int(paused[0]) << "," << int(paused[1]) << ","
                                << int(paused[2]);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
}

TEST_F(WindowEventsTest, ClosingTheWindowQuitsAndListenersHearEveryEventInOrder) {
    std::vector<std::string> heard;
    Window::AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) heard.push_back("first");
    });
    Window::AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) heard.push_back("second");
    });
    // Checked beforehand so that the request seen below can only come from the close event.
    EXPECT_FALSE(Application::quitRequested());
    Push(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST_F(WindowEventsTest, ColliderOutlinesFromPhysicsShowAsDebugLines) {
    AddCamera("Main", {0, 0, 0}, {0, 0, 5});
    // The crate has a collider but no renderer, so it draws nothing of its own.
    GameObject::Create("Crate")->AddComponent<BoxCollider>()->transform()->SetPosition({0, 0, 5});
    // Counts the pixels that differ from the top-left one, each comparison adding 0 or 1. This
    // relies on that corner showing plain background.
    auto drawnPixels = [](const FrameCapture& f) {
        int drawn = 0;
        const auto sky = f.Pixel(0, 0);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                drawn += f.Pixel(x, y) != sky;
        return drawn;
    };
    EXPECT_EQ(drawnPixels(RenderAndCapture()), 0);
    PhysicsDebugDraw::DrawColliders();
    EXPECT_GT(drawnPixels(RenderAndCapture()), 50);
}

TEST_F(WindowEventsTest, AResizedWindowRendersAtItsNewSize) {
    AddCamera("Main", {0, 0, 0}, {0, 0, 5});
    AddBox("Box", {0, 0, 5}, Color::red());
    SDL_SetWindowSize(Window::handle(), 200, 150);
    // Lets the window take in the resize before the frame is drawn.
    Window::PumpEvents();
    const FrameCapture& frame = RenderAndCapture();
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 150);
    EXPECT_TRUE(Reddish(frame.Pixel(100, 75))) << "the view stays centred on the box";
}

TEST_F(WindowEventsTest, OverlaysDrawAfterTheWorldAndDebugLinesLastOneFrame) {
    AddCamera("Main", {0, 0, 0}, {0, 0, 5});
    AddBox("Box", {0, 0, 5}, Color::red());
    std::vector<std::pair<int, int>> sizes;
    // Paints the top-left corner magenta over whatever the world drew.
    Renderer::AddOverlayDrawer([&](int w, int h) {
        sizes.emplace_back(w, h);
        glEnable(GL_SCISSOR_TEST);
        // glScissor counts rows from the bottom, while captures count from the top: with a height
        // of 240 the square starts at row 220 and covers capture rows 0 to 19.
        glScissor(0, h - 20, 20, 20);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left on, the scissor would confine later clears and draws to the corner.
        glDisable(GL_SCISSOR_TEST);
    });
    DebugLines::Add({-5, 1, 5}, {5, 1, 5}, Color::green());

    const FrameCapture& first = RenderAndCapture();
    EXPECT_EQ(first.Pixel(5, 5), (std::array<uint8_t, 4>{255, 0, 255, 255}));
    // Compared before the second frame runs, so exactly one call with the window's size is
    // expected.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{kWidth, kHeight}}));
    // Searches the whole column, as the line's row depends on the projection. The magenta corner
    // covers the top of column 10 but does not count as green.
    auto greenInColumn = [&](const FrameCapture& f) {
        for (int y = 0; y < f.height; ++y)
            if (Greenish(f.Pixel(10, y))) return true;
        return false;
    };
    EXPECT_TRUE(greenInColumn(first));
    EXPECT_FALSE(greenInColumn(RenderAndCapture()));
}
} // namespace
