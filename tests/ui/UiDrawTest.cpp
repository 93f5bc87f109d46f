/*
 * Runs the UI in a window: SDL events go in, and captured pixels, click counts and the shut-down
 * state come out. Pushed events are given a Frame call to take effect, so a press and its release
 * each get their own. Window y runs downward while canvas and capture y run upward.
 */
#include <SDL2/SDL.h>

#include "DisplayFixture.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/Window.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/UiOverlay.h"

namespace {

class WindowedUiTest : public DisplayFixture {
protected:
    // x and y are window coordinates. Zeroing the event first leaves the fields not set here at 0.
    static SDL_Event MouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
};

// Its GL objects die with the context: a shutdown after the window is gone would delete them with no
// context current, which the GL loader aborts on.
TEST_F(WindowedUiTest, ClosingTheWindowShutsTheUiDownWhileItsContextIsCurrent) {
    Frame();
    ASSERT_TRUE(UiOverlay::initialized());
    Window::Close();
    EXPECT_FALSE(UiOverlay::initialized());
    EXPECT_FALSE(ImmediateGui::initialized());
    // The context is gone by now, so this second shutdown must find nothing left to delete.
    UiOverlay::Shutdown();
}

TEST_F(WindowedUiTest, CanvasDrawsPanelsFillsAndTextOverTheWorld) {
    Image* panel = Panel("Panel", {0, 0, 640, 720});
    panel->color = Color::red();
    Image* bar = Panel("Bar", {700, 100, 400, 50});
    bar->color = Color::green();
    bar->type = Image::Type::Filled;
    // Half of x 700..1100 is green up to 900: the sample at 750 lies in it, the one at 1050 past
    // it.
    bar->SetFillAmount(0.5f);
    auto* label = Element("Label", nullptr, {700, 400, 400, 100})->AddComponent<Text>();
    label->text = "MISSION";
    label->fontSize = 60;
    label->alignment = Text::Anchor::MiddleCenter;

    const FrameCapture& f = FrameAndCapture();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(Pixel(f, 100, 100), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(f, 750, 125)[1], 255) << "filled half";
    EXPECT_LT(Pixel(f, 1050, 125)[1], 200) << "empty half";
    int lit = 0;
    // Red and blue both above 200 rule out the red panel and the green bar. Row 450 is the middle
    // of the label's y 400..500, and more than 20 of the 200 samples must be lit.
    for (int x = 700; x < 1100; x += 2)
        lit += Pixel(f, x, 450)[0] > 200 && Pixel(f, x, 450)[2] > 200;
    EXPECT_GT(lit, 20) << "white glyphs cross the text's middle row";
}

TEST_F(WindowedUiTest, WindowEventsClickAndNavigateButtons) {
    int play = 0, quit = 0;
    MakeButton("Play", {540, 400, 200, 60}, &play);
    MakeButton("Quit", {540, 300, 200, 60}, &quit);
    Frame();
    // Window coordinates grow downward: the Play button spans y 260..320 there.
    Push(MouseButton(true, 640, 290));
    Frame();
    Push(MouseButton(false, 640, 290));
    Frame();
    EXPECT_EQ(play, 1);
    EXPECT_FALSE(DeviceInput::captured()) << "a click on the UI leaves the mouse free";

    // Down, Down (the first press highlights the top button), then Return.
    for (SDL_Keycode k : {SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}) {
        Push(Key(k, true));
        Frame();
        Push(Key(k, false));
        Frame();
    }
    EXPECT_EQ(play, 1);
    EXPECT_EQ(quit, 1);
}

} // namespace
