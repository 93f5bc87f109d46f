/*
 * Feeds raw device events into Input and checks what game code reads back as keys, buttons, axes
 * and touches. The tests share one rhythm: feed through Input::Feed, run a frame so that the
 * events are sampled, then read. Level readings last as long as something holds the control, while
 * down and up edges and mouse motion belong to a single frame, so the number of frames between
 * feeding and reading is part of each expectation. Bindings, held controls and sources are static
 * state of Input, shared by the steps within a test.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"

namespace {
// Records what the physics steps and Update of each frame read.
struct DownProbe : Behaviour {
    std::vector<int> stepDowns; // frame number of each step that saw the key go down
    // Counts steps whether or not the key went down, so the test can show that steps without a
    // press really ran.
    int stepsSeen = 0;
    std::vector<int> updateDowns;
    void FixedUpdate() override {
        ++stepsSeen;
        if (Input::GetKeyDown(KeyCode::W)) stepDowns.push_back(Time::frameCount());
    }
    void Update() override {
        if (Input::GetKeyDown(KeyCode::W)) updateDowns.push_back(Time::frameCount());
    }
};

// The three answers for one control, read at the same point between frames so they can be compared
// with each other.
struct Sampled {
    bool held, down, up;
};
} // namespace

class InputSemanticsTest : public EngineFixture {
protected:
    // The frame has to run before the read, because fed events only show once a frame has sampled
    // them. The reader is called after the frame ends, so edges must stay readable until the next
    // sampling.
    Sampled Frame(const std::function<Sampled()>& read) {
        RunFrames(1);
        return read();
    }
};

TEST_F(InputSemanticsTest, KeyDownIsSeenByEveryStepOfItsFrameAndNoOther) {
    clock.frameTime = 0.04; // two physics steps per frame
    auto* probe = GameObject::Create("probe")->AddComponent<DownProbe>();
    // Frame 1 passes with no key, so the press fed after it belongs to frame 2.
    RunFrames(1);
    Input::Feed::KeyDown(KeyCode::W);
    RunFrames(3);
    // Four frames of two steps give 8. Both steps of frame 2 see the press, hence {2, 2}, while
    // Update runs once per frame and records a single 2.
    EXPECT_EQ(probe->stepsSeen, 8);
    EXPECT_EQ(probe->stepDowns, (std::vector<int>{2, 2}));
    EXPECT_EQ(probe->updateDowns, (std::vector<int>{2}));
    // No release was fed, so the level outlives the edge by two frames.
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
}

TEST_F(InputSemanticsTest, EveryControlGoesDownOnceAndUpOnce) {
    // One way to press a control paired with one way to read it. The two may name different
    // controls, which tests the binding between them.
    struct Case {
        const char* what;
        std::function<void(bool)> feed;
        std::function<Sampled()> read;
    };
    // Builds a reader for one key. The key is captured by value because the returned lambda
    // outlives this call.
    auto key = [](KeyCode k) {
        return [k] { return Sampled{Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; };
    };
    // Only the pointer is captured, so the name must outlive the reader; the string literals used
    // below do.
    auto button = [](const char* n) {
        return [n] { return Sampled{Input::GetButton(n), Input::GetButtonDown(n), Input::GetButtonUp(n)}; };
    };
    auto mouse = [](int b) {
        return [b] {
            return Sampled{Input::GetMouseButton(b), Input::GetMouseButtonDown(b),
                           Input::GetMouseButtonUp(b)};
        };
    };
    // Rows that feed one control and read another rely on the bindings in force after a reset: pad
    // "a" reaches Jump, "b" reaches E, "x" reaches both the left pointer button and Fire1, and the
    // right trigger reaches R. The trigger is fed 0.8 for a press, which is past halfway.
    const Case cases[] = {
        {"keyboard key",
         [](bool d) { d ? Input::Feed::KeyDown(KeyCode::E) : Input::Feed::KeyUp(KeyCode::E); },
         key(KeyCode::E)},
        {"mouse button", [](bool d) { Input::Feed::MouseButton(1, d); }, mouse(1)},
        {"mouse button as key", [](bool d) { Input::Feed::MouseButton(0, d); }, key(KeyCode::Mouse0)},
        {"button from its key",
         [](bool d) { d ? Input::Feed::KeyDown(KeyCode::Space) : Input::Feed::KeyUp(KeyCode::Space); },
         button("Jump")},
        {"button from a pad button", [](bool d) { Input::Feed::PadButton("a", d); }, button("Jump")},
        {"key from a pad button", [](bool d) { Input::Feed::PadButton("b", d); }, key(KeyCode::E)},
        {"pointer from a pad button", [](bool d) { Input::Feed::PadButton("x", d); }, mouse(0)},
        {"button from a key a pad presses", [](bool d) { Input::Feed::PadButton("x", d); }, button("Fire1")},
        {"key from a trigger", [](bool d) { Input::Feed::PadAxis("righttrigger", d ? 0.8f : 0.0f); },
         key(KeyCode::R)},
        {"button from a source", [](bool d) { Input::Feed::ButtonSource("touch", "Jump", d); },
         button("Jump")},
        {"key from a source", [](bool d) { Input::Feed::ButtonSource("touch", "left shift", d); },
         key(KeyCode::LeftShift)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several rows read the same control, such as Jump or E, so each starts from reset static
        // state and not from what the row before left behind.
        StaticState::ResetAll();
        c.feed(true);
        Sampled s = Frame(c.read);
        EXPECT_TRUE(s.held && s.down && !s.up);
        // Nothing new was fed, so the control is still held but its down edge has gone.
        s = Frame(c.read);
        EXPECT_TRUE(s.held && !s.down && !s.up);
        c.feed(false);
        s = Frame(c.read);
        EXPECT_TRUE(!s.held && !s.down && s.up);
        s = Frame(c.read);
        EXPECT_TRUE(!s.held && !s.down && !s.up);

        // Both events land before one frame. The final level is up, yet both edges must be
        // reported, or a tap shorter than a frame would be lost.
        c.feed(true);
        c.feed(false);
        s = Frame(c.read);
        EXPECT_TRUE(s.down && s.up && !s.held) << "a press and release between two samples is one down";
        s = Frame(c.read);
        EXPECT_TRUE(!s.held && !s.down && !s.up);
    }
}

// Jump has two holders here, the Space key and pad button "a", and goes up only when the last one
// lets go.
TEST_F(InputSemanticsTest, HoldersDoNotReleaseEachOther) {
    Input::Feed::KeyDown(KeyCode::Space);
    Input::Feed::PadButton("a", true);
    RunFrames(1);
    // Up, down and up again within one frame leave Space released, so the key reports its up edge.
    // Jump never lost its pad holder, so it shows neither edge.
    Input::Feed::KeyUp(KeyCode::Space);
    Input::Feed::KeyDown(KeyCode::Space); // auto-repeat from the window
    Input::Feed::KeyUp(KeyCode::Space);
    RunFrames(1);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Input::Feed::PadButton("a", false);
    RunFrames(1);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));

    // Holds are kept per source name, so "touch" letting go of "e" removes its own hold and leaves
    // that of "script".
    Input::Feed::ButtonSource("touch", "e", true);
    Input::Feed::ButtonSource("script", "e", true);
    Input::Feed::ButtonSource("touch", "e", false);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::E)) << "the script still holds it";
}

// A trigger is in from halfway; easing it within either half neither presses nor releases, and
// letting it go does not release a key the keyboard still holds. A stored binding may put a named
// button on a trigger too.
TEST_F(InputSemanticsTest, TriggersPressFromHalfwayIn) {
    struct Step {
        float trigger;
        bool held, down, up;
    };
    // The steps build on each other, so their order matters: 0.6 crosses halfway and presses, 0.55
    // and 1.0 stay in, 0.45 crosses back and releases, and 0.1 changes nothing more.
    const Step steps[] = {{0.3f, false, false, false}, {0.6f, true, true, false},
                          {0.55f, true, false, false}, {1.0f, true, false, false},
                          {0.45f, false, false, true}, {0.1f, false, false, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.trigger);
        Input::Feed::PadAxis("lefttrigger", s.trigger);
        RunFrames(1);
        EXPECT_EQ(Input::GetKey(KeyCode::G), s.held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::G), s.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::G), s.up);
    }

    // The key and the trigger both hold G, then only the trigger lets go.
    Input::Feed::KeyDown(KeyCode::G);
    Input::Feed::PadAxis("lefttrigger", 1);
    RunFrames(1);
    Input::Feed::PadAxis("lefttrigger", 0);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::G)) << "the keyboard still holds it";
    Input::Feed::KeyUp(KeyCode::G);

    std::string error;
    auto stored =
        InputBindings::FromJson(R"({"version": 1, "buttons": {"Jump": {"pad": ["righttrigger"]}}})", error);
    ASSERT_TRUE(stored) << error;
    Input::SetBindings(*stored);
    // 0.9 is past halfway, so the trigger counts as pressed, and it reaches Jump through the
    // stored binding just set.
    Input::Feed::PadAxis("righttrigger", 0.9f);
    RunFrames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

TEST_F(InputSemanticsTest, AxisSourcesAddUp) {
    // The sum is 0.7 + 0.6 = 1.3, which is over the limit and reads as 1.
    Input::Feed::SetAxisSource("stick", "Horizontal", 0.7f);
    Input::Feed::SetAxisSource("script", "Horizontal", 0.6f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "move axes clamp to -1..1";
    // Setting a source again replaces its former value: -0.7 + 0.6 = -0.1.
    Input::Feed::SetAxisSource("stick", "Horizontal", -0.7f);
    RunFrames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.1f, 1e-6);
    // Both sources are cleared so that only the key and the new stick value count: 1 - 0.5 = 0.5.
    // The raw axis is read because the smoothed one would still be ramping after one frame.
    Input::Feed::SetAxisSource("stick", "Horizontal", 0);
    Input::Feed::SetAxisSource("script", "Horizontal", 0);
    Input::Feed::KeyDown(KeyCode::D);
    Input::Feed::SetAxisSource("stick", "Horizontal", -0.5f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);

    Input::Feed::PadAxis("lefty", -0.8f); // pushed forward: SDL's y grows downward
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.8f);
    Input::Feed::PadAxis("lefty", -0.1f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f) << "inside the dead zone";

    // Motion adds up within a frame: x is 20 + 10 = 30 and y is -5. At 0.1 per unit that is 3 and
    // -0.5, and the look stick adds 0.5 to x, giving 3.5. The wheel has the same factor, so 2
    // reads as 0.2.
    Input::Feed::MouseMotion(20, 0);
    Input::Feed::MouseMotion(10, -5);
    Input::Feed::SetAxisSource("look stick", "Mouse X", 0.5f);
    Input::Feed::MouseWheel(2);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.5f) << "look axes are not clamped";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f) << "motion lasts one frame, the source stays";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputSemanticsTest, KeysRampTheAxisAndSnapOnReversal) {
    Input::Feed::KeyDown(KeyCode::D);
    // Three frames of 0.02 s are only 0.06 s of ramp, so the smoothed axis is still under half
    // while the raw one is already full.
    RunFrames(3);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    const float early = Input::GetAxis("Horizontal");
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.5f);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // Release and opposite press fall in one frame. The ramp covers less than 0.5 in three frames,
    // so a single frame could not get from +1 to below 0 without the snap.
    Input::Feed::KeyUp(KeyCode::D);
    Input::Feed::KeyDown(KeyCode::A);
    RunFrames(1);
    EXPECT_LT(Input::GetAxis("Horizontal"), 0.0f) << "reversing starts from 0, not from +1";
    Input::Feed::KeyUp(KeyCode::A);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputSemanticsTest, LookSettingsScaleAndInvertTheLookAxes) {
    InputBindings b = InputBindings::Defaults();
    b.invertY = true;
    b.lookSensitivity = 2;
    Input::SetBindings(b);
    // X is (1 * 0.1 + 0.5) * 2 = 1.2, so sensitivity scales mouse and pad alike. Y is 10 * 0.1 * 2
    // = 2, turned negative by invertY.
    Input::Feed::MouseMotion(1, 10);
    Input::Feed::PadAxis("rightx", 0.5f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
}

TEST_F(InputSemanticsTest, UnknownNamesReadAsNothingAndAreLoggedOnce) {
    RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Strafe"), 0.0f);
    // The second read is there for the count below: two reads of the same unknown name must leave
    // one log line.
    EXPECT_EQ(Input::GetAxis("Strafe"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Dash"));
    EXPECT_FALSE(Input::GetMouseButton(9));
    EXPECT_EQ(Debug::CountOf("Input has no axis named \"Strafe\""), 1);
    EXPECT_EQ(Debug::CountOf("Input has no button named \"Dash\""), 1);
}

TEST_F(InputSemanticsTest, ReleaseAllLetsGoOfEverything) {
    Input::Feed::KeyDown(KeyCode::W);
    Input::Feed::ButtonSource("touch", "Jump", true);
    Input::Feed::SetAxisSource("stick", "Horizontal", 1);
    RunFrames(1);
    // Letting go of everything still produces up edges in the next frame, so code waiting for a
    // release gets one.
    Input::Feed::ReleaseAll();
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputSemanticsTest, PointerAndTouches) {
    Input::Feed::PointerPosition(640, 360);
    // Touches are indexed in the order they began, so finger 7 is index 0 and finger 9 is index 1.
    Input::Feed::Touch(7, TouchPhase::Began, 10, 20);
    Input::Feed::Touch(9, TouchPhase::Began, 100, 200);
    RunFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(640, 360, 0));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(100, 200));

    // Only finger 7 is fed. Its delta is 15 - 10 = 5 in x, and finger 9, with no event this frame,
    // turns Stationary.
    Input::Feed::Touch(7, TouchPhase::Moved, 15, 20);
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // An ended touch stays listed for one frame so that its phase can be read, and is dropped in
    // the next.
    Input::Feed::Touch(9, TouchPhase::Ended, 100, 200);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    // An index past the end gives a touch with finger id -1.
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);

    // A tap between two samples is seen beginning, then ending.
    Input::Feed::Touch(3, TouchPhase::Began, 1, 1);
    // Both events arrive before one frame, so the end is held over to the next one. Finger 7 is
    // still down at index 0, which puts the tap at index 1 and leaves a count of 1 once it is
    // gone.
    Input::Feed::Touch(3, TouchPhase::Ended, 1, 1);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
}
