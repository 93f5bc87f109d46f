/*
 * Feeds touches, mouse states and script events into the input layer and checks what the game then
 * reads as axes, buttons and keys. The path runs from Input::Feed through the on-screen controls
 * on the canvas and back into Input, so frames must run between feeding and reading. Some effects
 * show up a frame after the event that caused them, and the RunFrames counts allow for that.
 */
#include <optional>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/OnScreenStick.h"

namespace {

class OnScreenControlsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        controls = OnScreenControls::Build(canvasObject);
        RunFrames(1);
    }
    // The lookups are used unchecked, so the name must belong to an existing element with a
    // RectTransform.
    static Vector2 CentreOf(const char* name) {
        return GameObject::Find(name)->GetComponent<RectTransform>()->screenRect().center();
    }
    static void Touch(int finger, TouchPhase phase, Vector2 at) {
        Input::Feed::Touch(finger, phase, at.x, at.y);
    }
    // Without down, only the pointer moves and the button state stays as it was; false is an
    // actual release.
    static void Mouse(Vector2 at, std::optional<bool> down = std::nullopt) {
        Input::Feed::PointerPosition(at.x, at.y);
        if (down) Input::Feed::MouseButton(0, *down);
    }

    GameObject* controls = nullptr;
};

TEST_F(OnScreenControlsTest, ThreeTouchesMoveLookAndJumpTogether) {
    const Vector2 stick = CentreOf("MoveStick");
    Touch(0, TouchPhase::Began, stick + Vector2{100, 0}); // full right
    Touch(1, TouchPhase::Began, {800, 400});
    Touch(2, TouchPhase::Began, CentreOf("JumpButton"));
    RunFrames(1);
    Touch(1, TouchPhase::Moved, {830, 400});
    RunFrames(1);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 1, 1e-4);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0, 1e-4);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    RunFrames(1);
    EXPECT_GT(Input::GetAxis("Mouse X"), 0) << "the drag of the frame before";
    EXPECT_TRUE(Input::GetButton("Jump"));
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "no motion, no look";
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 1, 1e-4) << "the held stick keeps its value";

    Touch(0, TouchPhase::Ended, stick + Vector2{100, 0});
    Touch(2, TouchPhase::Ended, CentreOf("JumpButton"));
    RunFrames(2);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_EQ(GameObject::Find("MoveStickKnob")->GetComponent<RectTransform>()->anchoredPosition,
              Vector2(0, 0));
}

TEST_F(OnScreenControlsTest, StickDeflectionIsLimitedToOne) {
    auto* stick = GameObject::Find("MoveStick")->GetComponent<OnScreenStick>();
    const Vector2 centre = CentreOf("MoveStick");
    // 100 from the centre is full deflection, so 50 gives 0.5. The later drag to (300, 300) is cut
    // to length 1 with its direction kept, about 0.707 on each axis.
    Touch(4, TouchPhase::Began, centre + Vector2{0, 50});
    RunFrames(1);
    EXPECT_NEAR(stick->value().y, 0.5f, 1e-4);
    Touch(4, TouchPhase::Moved, centre + Vector2{300, 300}); // dragged far off the stick
    RunFrames(1);
    EXPECT_NEAR(stick->value().magnitude(), 1, 1e-4);
    EXPECT_NEAR(stick->value().x, stick->value().y, 1e-4);
}

TEST_F(OnScreenControlsTest, TheMouseCanPressAndReleaseOnScreenButtons) {
    const Vector2 punch = CentreOf("PunchButton");
    const Vector2 jump = CentreOf("JumpButton");
    // The punch button is pressed by mouse 0 and itself feeds mouse 0 to the game. If that fed
    // state counted as the pointer being down, the button would hold itself pressed after the
    // release.
    Mouse(punch, true);
    RunFrames(2);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Mouse(punch, false);
    RunFrames(2);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "released with the mouse, not stuck down";
    EXPECT_FALSE(GameObject::Find("PunchButton")->GetComponent<OnScreenButton>()->held());

    Mouse(jump, true);
    RunFrames(2);
    EXPECT_TRUE(Input::GetButton("Jump"));
    Mouse(jump, false);
    RunFrames(2);
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(OnScreenControlsTest, TouchPunchIsNotAlsoAPointerPress) {
    // The punch button feeds mouse 0 for the game; that must not press what the mouse points at.
    int clicks = 0;
    MakeButton("Pause", {0, 620, 100, 100}, &clicks);
    // The mouse rests at the centre of Pause, so a punch taken for a mouse press would raise
    // clicks.
    Mouse({50, 670});
    RunFrames(1);
    Touch(0, TouchPhase::Began, CentreOf("PunchButton"));
    RunFrames(2);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Touch(0, TouchPhase::Ended, CentreOf("PunchButton"));
    RunFrames(3);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(clicks, 0);
}

TEST_F(OnScreenControlsTest, HidingTheControlsLetsGoOfEverything) {
    Touch(0, TouchPhase::Began, CentreOf("MoveStick") + Vector2{0, 100});
    Touch(1, TouchPhase::Began, CentreOf("SprintButton"));
    RunFrames(2);
    ASSERT_TRUE(Input::GetKey(KeyCode::LeftShift));
    // No Ended event is fed for either finger: deactivating the controls must itself release the
    // stick and the shift key.
    controls->SetActive(false);
    RunFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

TEST_F(OnScreenControlsTest, ScriptPressTapsTheButtonForOneFrame) {
    ASSERT_TRUE(GameObject::Find("ClimbButton")->SendEvent("Click"));
    // No release follows the event; the key is down for the first frame and up again by the
    // second.
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    RunFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
}

TEST_F(OnScreenControlsTest, ScriptedPointerClicksUiButtons) {
    // The input layer's pointer (as a script drives it) presses retained buttons.
    int clicks = 0;
    MakeButton("Resume", {500, 500, 200, 60}, &clicks);
    Input::Feed::PointerPosition(600, 530);
    // Press and release use the same source name, and a frame runs after each so that the UI sees
    // both.
    Input::Feed::ButtonSource("script", "mouse 0", true);
    RunFrames(1);
    Input::Feed::ButtonSource("script", "mouse 0", false);
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

} // namespace
