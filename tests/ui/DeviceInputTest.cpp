/*
 * Synthetic SDL events go straight into DeviceInput::HandleEvent, with no window or event queue,
 * and the tests then read the result through Input as the game would. Most tests send events, run
 * one frame and check axes, buttons, pointer or touches, so the frame between sending and reading
 * matters. Capturing and releasing the mouse is partly immediate, and those checks follow the
 * event without a frame. A parameterised suite runs keyboard, mouse, gamepad and on-screen presses
 * through one check, to show that they arrive under the same names.
 */
#include <SDL2/SDL.h>

#include <functional>

#include "UiFixture.h"
#include "platform/core/Time.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "platform/ui/DevOverlay.h"
#include "platform/ui/OnScreenButton.h"

namespace {

// The event starts zeroed, so `repeat` is 0 and it counts as a fresh press; only the symbol is
// filled in, not the scancode.
SDL_Event Key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}
// Positions are window pixels with y counted down from the top, as SDL reports them.
SDL_Event MouseButton(uint8_t button, bool down, int x = 10, int y = 10) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// Position and relative movement are independent here: the pointer tests depend on x and y, the
// look tests on dx and dy.
SDL_Event MouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    return e;
}
SDL_Event PadButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<uint8_t>(b);
    return e;
}
// SDL's range is -32768 to 32767, and on a stick's y axis negative means pushed away.
SDL_Event PadAxis(SDL_GameControllerAxis a, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<uint8_t>(a);
    e.caxis.value = value;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The helpers are public because the lambdas in the case table call them from outside the class.
class DeviceInputTest : public UiFixture {
public:
    static void Send(const SDL_Event& e) { DeviceInput::HandleEvent(e); }
    // An on-screen button holding `control`, pressed by a touch for one frame and released.
    void PressOnScreen(const char* control) {
        GameObject* go = Element("OnScreen", nullptr, {1000, 100, 100, 100});
        go->AddComponent<Image>();
        go->AddComponent<OnScreenButton>()->control = control;
        RunFrames(1);
        // Aims at the centre of the element, (1050, 150) from the bottom left. SDL wants fractions
        // from the top, so x is 1050 / 1280 = 0.82 and y is 1 - 150 / 720 = 0.79.
        Send(Finger(SDL_FINGERDOWN, 77, 1050.0f / 1280, 1 - 150.0f / 720));
    }
};

// Every device reaches the game under the same names.
struct SameNameCase {
    const char* what;
    // Takes the fixture so that on-screen cases can build their button in the running test; the
    // device cases ignore it.
    std::function<void(DeviceInputTest&)> press;
    std::function<bool()> seen;
    // On-screen controls act on the touch the UI saw in the frame before.
    int framesLate = 0;
};

class DeviceNamesTest : public DeviceInputTest, public ::testing::WithParamInterface<SameNameCase> {};

// No release is sent before the last check, so a key that is still held must stop reporting "down"
// after one frame. The first check rules out a press left over from before.
TEST_P(DeviceNamesTest, PressIsSeenInItsFrameOnly) {
    const SameNameCase& c = GetParam();
    RunFrames(1);
    ASSERT_FALSE(c.seen());
    c.press(*this);
    // Device presses show after one frame, on-screen ones after 1 + 1 = 2.
    RunFrames(1 + c.framesLate);
    EXPECT_TRUE(c.seen());
    RunFrames(1);
    EXPECT_FALSE(c.seen()) << "down only in the frame it went down";
}

// These readers ask through Input alone and know nothing of the device, so several rows of the
// table can share one.
bool Jump() {
    return Input::GetButtonDown("Jump");
}
bool Punch() {
    return Input::GetMouseButtonDown(0);
}
bool Kick() {
    return Input::GetMouseButtonDown(1);
}
bool Climb() {
    return Input::GetKeyDown(KeyCode::E);
}
bool Fly() {
    return Input::GetKeyDown(KeyCode::Z);
}
bool Weapon() {
    return Input::GetKeyDown(KeyCode::Q);
}
bool Sprint() {
    return Input::GetKeyDown(KeyCode::LeftShift);
}
// Sends only the press; the button stays down for the rest of the test.
void SendPad(SDL_GameControllerButton b) {
    DeviceInput::HandleEvent(PadButton(b, true));
}
void SendKey(SDL_Keycode k) {
    DeviceInput::HandleEvent(Key(k, true));
}

// The last lambda turns `what` into the test's name, so each must be unique and use only letters,
// digits and underscores, as GoogleTest demands. The trailing 1 in the on-screen rows is
// framesLate.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceNamesTest,
    ::testing::Values(
        SameNameCase{"space", [](auto&) { SendKey(SDLK_SPACE); }, Jump},
        SameNameCase{"pad_a", [](auto&) { SendPad(SDL_CONTROLLER_BUTTON_A); }, Jump},
        SameNameCase{"onscreen_jump", [](auto& t) { t.PressOnScreen("Jump"); }, Jump, 1},
        SameNameCase{"left_mouse",
                     [](auto&) { DeviceInput::HandleEvent(MouseButton(SDL_BUTTON_LEFT, true)); }, Punch},
        SameNameCase{"pad_x", [](auto&) { SendPad(SDL_CONTROLLER_BUTTON_X); }, Punch},
        SameNameCase{"onscreen_punch", [](auto& t) { t.PressOnScreen("mouse 0"); }, Punch, 1},
        SameNameCase{"right_mouse",
                     [](auto&) { DeviceInput::HandleEvent(MouseButton(SDL_BUTTON_RIGHT, true)); }, Kick},
        SameNameCase{"pad_y", [](auto&) { SendPad(SDL_CONTROLLER_BUTTON_Y); }, Kick},
        SameNameCase{"key_e", [](auto&) { SendKey(SDLK_e); }, Climb},
        SameNameCase{"pad_b", [](auto&) { SendPad(SDL_CONTROLLER_BUTTON_B); }, Climb},
        SameNameCase{"onscreen_climb", [](auto& t) { t.PressOnScreen("e"); }, Climb, 1},
        SameNameCase{"key_z", [](auto&) { SendKey(SDLK_z); }, Fly},
        SameNameCase{"pad_right_shoulder", [](auto&) { SendPad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); }, Fly},
        SameNameCase{"key_q", [](auto&) { SendKey(SDLK_q); }, Weapon},
        SameNameCase{"pad_left_shoulder", [](auto&) { SendPad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }, Weapon},
        SameNameCase{"left_shift", [](auto&) { SendKey(SDLK_LSHIFT); }, Sprint}),
    [](const auto& info) { return std::string(info.param.what); });

// Both ends of the stick's range must give exactly 1: dividing -32768 by 32767 would give about
// 1.00003, too far off for EXPECT_FLOAT_EQ. The vertical sign is flipped, since SDL's negative y
// is the game's forward.
TEST_F(DeviceInputTest, SticksAndWheelFeedTheAxes) {
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)); // pushed away from the player
    Send(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32768));
    Send(Wheel(2));
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_LT(Input::GetAxis("Mouse X"), 0);
    EXPECT_GT(Input::GetAxis("Mouse ScrollWheel"), 0);
    // 1000 of 32767 is about 0.03 of full travel, yet the axis must read 0, not a small drift. The
    // same frame shows that the wheel lasts one frame, as no new wheel event was sent.
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1000)); // inside the dead zone
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(DeviceInputTest, MouseLooksOnlyWhileCaptured) {
    // Without capture the movement of 30 is ignored and only the position counts: y 620 from the
    // top is 720 - 620 = 100 from the bottom.
    Send(MouseMotion(100, 620, 30, -20));
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0)) << "window y down, reference y up";

    DeviceInput::SetCaptured(true);
    // Uncaptured, this position would move the pointer to (640, 360); the old (100, 100) must
    // stay.
    Send(MouseMotion(640, 360, 30, -20));
    RunFrames(1);
    EXPECT_GT(Input::GetAxis("Mouse X"), 0);
    EXPECT_GT(Input::GetAxis("Mouse Y"), 0) << "moving the mouse up looks up";
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0)) << "the captured mouse does not move the pointer";

    // Escape lets the mouse go while the event is handled, so no frame is run before the check.
    Send(Key(SDLK_ESCAPE, true));
    EXPECT_FALSE(DeviceInput::captured());
}

TEST_F(DeviceInputTest, ClickOnTheWorldCapturesButNotOnTheUiOrWhilePaused) {
    DeviceInput::SetAutoCapture(true);
    Panel("PauseButton", {0, 620, 100, 100});
    // Window y 50 is 720 - 50 = 670 from the bottom, inside the panel's 620 to 720.
    Send(MouseButton(SDL_BUTTON_LEFT, true, 50, 50)); // over the panel (window y down)
    EXPECT_FALSE(DeviceInput::captured());
    // The same click is tried paused and then running, so the time scale alone decides the
    // outcome. At (600, 400) it misses the panel.
    Time::timeScale = 0;
    Send(MouseButton(SDL_BUTTON_LEFT, true, 600, 400));
    EXPECT_FALSE(DeviceInput::captured());
    Time::timeScale = 1;
    Send(MouseButton(SDL_BUTTON_LEFT, true, 600, 400));
    EXPECT_TRUE(DeviceInput::captured());
    Time::timeScale = 0; // the pause panel comes up: the mouse is let go
    // Unlike Escape, a pause releases the mouse during the frame, not when the time scale changes.
    RunFrames(1);
    EXPECT_FALSE(DeviceInput::captured());
}

TEST_F(DeviceInputTest, PointerPositionsScaleFromTheWindowToReferencePixels) {
    // The two axes scale separately: 1280 / 640 = 2 across and 720 / 480 = 1.5 down. The mouse
    // lands at x 320 * 2 = 640 and y 720 - 120 * 1.5 = 540; the finger at 0.25 * 1280 = 320 and (1
    // - 0.75) * 720 = 180.
    DeviceInput::SetWindowSize(640, 480, 640, 480);
    Send(MouseMotion(320, 120, 0, 0));
    Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    RunFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(640, 540, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 180));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f));
    RunFrames(1);
    // A lifted finger can still be read for this frame, so the game gets to see the end of the
    // touch.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(DeviceInputTest, F1TogglesTheDeveloperOverlay) {
    Send(Key(SDLK_F1, true));
    RunFrames(1);
    EXPECT_TRUE(DevOverlay::visible());
    // Released first, so that the second press is a new one and not a key still held.
    Send(Key(SDLK_F1, false));
    Send(Key(SDLK_F1, true));
    RunFrames(1);
    EXPECT_FALSE(DevOverlay::visible());
}

TEST_F(DeviceInputTest, RepeatedKeyEventsAreNotNewPresses) {
    Send(Key(SDLK_w, true));
    RunFrames(1);
    SDL_Event repeat = Key(SDLK_w, true);
    // SDL marks the events of a held key this way. Such an event must not count as a new press,
    // while the key goes on reading as held.
    repeat.key.repeat = 1;
    Send(repeat);
    RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
}

} // namespace
