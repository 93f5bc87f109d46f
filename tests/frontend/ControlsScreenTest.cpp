/*
 * Exercises the controls screen with synthetic SDL events sent through DeviceInput, the path real
 * input takes. A test asks a slot to listen with Rebind, sends a key, pad button, trigger or
 * click, and then looks either at the screen's edited bindings or at what Input reports to the
 * game. Edits belong to the screen until Save stores them, while Back drops them. A restart is
 * imitated by resetting the input state and loading the bindings from the store.
 */
#include <SDL2/SDL.h>

#include "frontend/ControlsScreen.h"
#include "platform/core/SceneManager.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

namespace {

// The event is zeroed first, so whatever else a handler reads from it is 0 rather than garbage.
SDL_Event Key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}
SDL_Event Pad(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<uint8_t>(b);
    return e;
}
// Takes a copy, so the caller's press event can be sent again. Anything that is not a key press
// becomes a pad button release, so only events from Key and Pad fit.
void Release(SDL_Event e) {
    e.type = e.type == SDL_KEYDOWN ? SDL_KEYUP : SDL_CONTROLLERBUTTONUP;
    DeviceInput::HandleEvent(e);
}
// A press and release of one frame, as the player makes it.
void Tap(const SDL_Event& e) {
    // No frame runs between the two events, so the press has to be handled when it arrives, not by
    // polling at the next frame.
    DeviceInput::HandleEvent(e);
    Release(e);
}

class ControlsScreenTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Adds a row named Climb for the key e, which the tests use beside the rows the screen has
        // itself.
        screen = ControlsScreen::Build(canvasObject, {{"e", "Climb"}});
        screen->Open();
        RunFrames(1);
    }
    // Column 0 is the key and column 1 the pad button. A negative slot means there is none; it is
    // reported, but the test goes on.
    int Slot(const char* caption, int column) {
        const int slot = screen->SlotOf(caption, column);
        EXPECT_GE(slot, 0) << caption;
        return slot;
    }
    // What a fresh start of the game does: input state from scratch, bindings from the store.
    void Restart() {
        SceneManager::Reset();
        InputState::Get().Reset();
        DeviceInput::Reset();
        Input::SetBindings(InputBindings::Load());
        RunFrames(1);
    }
    // Asks while the button is still held, in the frame after the press, because a "down" query is
    // true for that frame only. The extra frame after the release lets the next call start from a
    // released button.
    bool Pressed(const SDL_Event& e, const std::function<bool()>& seen) {
        DeviceInput::HandleEvent(e);
        RunFrames(1);
        const bool result = seen();
        Release(e);
        RunFrames(1);
        return result;
    }

    ControlsScreen* screen = nullptr;
};

bool JumpDown() {
    return Input::GetButtonDown("Jump");
}

TEST_F(ControlsScreenTest, RemappingSurvivesARestart) {
    screen->Rebind(Slot("Jump", 0));
    Tap(Key(SDLK_k));
    screen->Rebind(Slot("Jump", 1));
    Tap(Pad(SDL_CONTROLLER_BUTTON_Y));
    screen->Rebind(Slot("Climb", 1));
    Tap(Pad(SDL_CONTROLLER_BUTTON_X)); // x was the punch's pad button: it now climbs only
    screen->ToggleInvertY();
    screen->ToggleOnScreenControls();
    GameObject::Find("Sensitivity")->GetComponent<Slider>()->SetValue(2.0f);
    // Each tap has ended its own wait, so nothing is listening before the save.
    EXPECT_FALSE(screen->listening());
    screen->Save();
    EXPECT_FALSE(screen->gameObject()->activeSelf());

    Restart();
    EXPECT_TRUE(Pressed(Key(SDLK_k), JumpDown));
    EXPECT_FALSE(Pressed(Key(SDLK_SPACE), JumpDown)) << "the old key is replaced, not added";
    EXPECT_TRUE(Pressed(Pad(SDL_CONTROLLER_BUTTON_Y), JumpDown));
    // A pad button bound to Climb acts as the key E, so the game sees it through GetKeyDown.
    EXPECT_TRUE(Pressed(Pad(SDL_CONTROLLER_BUTTON_X), [] { return Input::GetKeyDown(KeyCode::E); }));
    EXPECT_FALSE(Pressed(Pad(SDL_CONTROLLER_BUTTON_X), [] { return Input::GetMouseButtonDown(0); }));
    EXPECT_TRUE(Input::bindings().invertY);
    EXPECT_FLOAT_EQ(Input::bindings().lookSensitivity, 2.0f);
    EXPECT_TRUE(OnScreenControls::wanted());

    DeviceInput::SetCaptured(true);
    SDL_Event up{};
    up.type = SDL_MOUSEMOTION;
    up.motion.yrel = -10; // the mouse moves up
    DeviceInput::HandleEvent(up);
    RunFrames(1);
    // The result is -2. Without the inversion an upward move would give +2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -10 * 0.1f * 2.0f) << "inverted and twice as sensitive";
}

TEST_F(ControlsScreenTest, BackDropsTheEditsAndEscapeCancelsAWait) {
    screen->Rebind(Slot("Jump", 0));
    // Escape ends the wait instead of being bound, so the slot keeps Space.
    Tap(Key(SDLK_ESCAPE));
    EXPECT_FALSE(screen->listening());
    EXPECT_EQ(screen->edited().FindButton("Jump")->keys.front(), KeyCode::Space);

    screen->Rebind(Slot("Jump", 0));
    Tap(Key(SDLK_m));
    screen->Back();
    // Back writes nothing, not even the defaults, so the store has no entry at all.
    EXPECT_FALSE(PlayerPrefs::HasKey(InputBindings::prefsKey));
    EXPECT_TRUE(Pressed(Key(SDLK_SPACE), JumpDown));
    screen->Open();
    EXPECT_EQ(screen->edited().FindButton("Jump")->keys.front(), KeyCode::Space) << "opened afresh";
}

TEST_F(ControlsScreenTest, PadSlotsWaitForAPadButtonAndKeysWaitForAKey) {
    screen->Rebind(Slot("Jump", 1));
    Tap(Key(SDLK_k)); // not a pad button: still waiting, and the key reaches the game
    EXPECT_TRUE(screen->listening());
    Tap(Pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    EXPECT_FALSE(screen->listening());
    // Pad bindings are kept as SDL's button names, while keys are KeyCode values.
    EXPECT_EQ(screen->edited().FindButton("Jump")->pad.front(), "leftshoulder");

    screen->Rebind(Slot("Move left", 0));
    Tap(Pad(SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(screen->listening());
    Tap(Key(SDLK_j));
    // Moving left is the negative side of the Horizontal axis, so the row edits that list and not
    // a button.
    EXPECT_EQ(screen->edited().FindAxis("Horizontal")->negative.front(), KeyCode::J);
    screen->ResetToDefaults();
    EXPECT_EQ(screen->edited().FindAxis("Horizontal")->negative.front(), KeyCode::A);
}

// A trigger squeezed for a pad slot binds it, and that squeeze does not also act in the game.
TEST_F(ControlsScreenTest, ATriggerCanTakeAPadSlot) {
    // Scales 0..1 to SDL's axis range, so 0.9 becomes 29490. An axis keeps its last value, so the
    // trigger stays squeezed until 0 is sent.
    auto trigger = [](float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        e.caxis.value = static_cast<int16_t>(value * 32767);
        DeviceInput::HandleEvent(e);
    };
    screen->Rebind(Slot("Climb", 1));
    trigger(0.9f);
    RunFrames(1);
    EXPECT_FALSE(screen->listening());
    EXPECT_FALSE(Input::GetKey(KeyCode::G)) << "the squeeze was the screen's";
    // The trigger has to be let go first; otherwise the second squeeze would not count as a new
    // press for GetKeyDown.
    trigger(0);
    screen->Save();

    trigger(0.9f);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::G)) << "the trigger climbs now, and only that";
    trigger(0);
}

TEST_F(ControlsScreenTest, ClickingASlotWaitsAndAnotherClickEndsTheWait) {
    const Vector2 slot = GameObject::Find("Jump key")->GetComponent<RectTransform>()->screenRect().center();
    // This click goes directly to the EventSystem and presses the slot. The next one goes through
    // DeviceInput, where the waiting screen takes it as a cancel.
    EventSystem::PointerDown(EventSystem::kMouse, slot);
    EventSystem::PointerUp(EventSystem::kMouse, slot);
    EXPECT_TRUE(screen->listening());
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    DeviceInput::HandleEvent(click);
    EXPECT_FALSE(screen->listening());
    EXPECT_EQ(screen->edited().FindButton("Jump")->keys.front(), KeyCode::Space) << "the click is not bound";
}

// Each row names every pad button that does its job (the rope pull has the share button and, for
// pads without one, d-pad up), and the key the game reads for it, which is not remapped here.
TEST_F(ControlsScreenTest, RowsNameEveryPadButtonOfTheirKeyAndTheFixedKey) {
    auto shown = [](const char* object) {
        GameObject* g = GameObject::Find(object);
        EXPECT_NE(g, nullptr) << object;
        // A missing object is reported and then read as an empty string, so the remaining rows are
        // still checked.
        return g ? g->GetComponentInChildren<Text>()->text : std::string();
    };
    EXPECT_EQ(shown("Key T pad"), "Share / D-pad up");
    EXPECT_EQ(shown("Key T fixed key"), "T");
    EXPECT_EQ(shown("Climb fixed key"), "E");
    // Slot 0 is valid, so "no slot" has to be -1.
    EXPECT_EQ(screen->SlotOf("Climb", 0), -1) << "the hero reads E itself";

    screen->Rebind(Slot("Key T", 1));
    Tap(Pad(SDL_CONTROLLER_BUTTON_X));
    // The label is read only after a frame has run. The new button replaces both old ones, so the
    // text is "X" alone.
    RunFrames(1);
    EXPECT_EQ(shown("Key T pad"), "X");
}

} // namespace
