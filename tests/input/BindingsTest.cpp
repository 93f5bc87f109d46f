/*
 * Stores input bindings as JSON in PlayerPrefs under "input.bindings" and checks what loading
 * makes of them. One test follows a remapping from Save through Load and SetBindings to the fed
 * events, which the Input queries answer for after a frame has run. The others cover a partial
 * record, which is laid over the defaults, and an unusable one, which is logged and gives way to
 * the defaults.
 */
#include <gtest/gtest.h>
#include <string>

#include "EngineFixture.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/prefs/PlayerPrefs.h"

class BindingsTest : public EngineFixture {};

TEST_F(BindingsTest, RemappingIsSavedAndComesBack) {
    InputBindings b = InputBindings::Defaults();
    b.FindButton("Jump")->keys = {KeyCode::J};
    b.FindButton("Jump")->pad = {"y"};
    b.FindAxis("Horizontal")->negative = {KeyCode::Q};
    // Assigning the list drops the default pad-to-key pairs, so "a" is the sole entry left.
    b.padKeys = {{"a", KeyCode::G}};
    b.invertY = true;
    b.lookSensitivity = 0.5f;
    b.Save();
    EXPECT_FALSE(PlayerPrefs::GetString("input.bindings").empty());

    // Load reads the stored text, not b, so the JSON comparison below also covers fields that no
    // later check looks at.
    Input::SetBindings(InputBindings::Load());
    EXPECT_EQ(Input::bindings().ToJson(), b.ToJson());
    Input::Feed::KeyDown(KeyCode::Space);
    Input::Feed::KeyDown(KeyCode::J);
    Input::Feed::KeyDown(KeyCode::Q);
    Input::Feed::PadButton("a", true);
    Input::Feed::MouseMotion(0, 10);
    RunFrames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::G)) << "pad a now presses g";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // 10 units of motion at sensitivity 0.5 give a magnitude of 0.5, so a further factor of 0.1
    // applies.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    // Space has been held since the first frame, so with J released a leftover default key would
    // keep Jump pressed.
    Input::Feed::KeyUp(KeyCode::J);
    RunFrames(1);
    EXPECT_FALSE(Input::GetButton("Jump")) << "space no longer jumps";
}

TEST_F(BindingsTest, AStoredRecordOnlyReplacesWhatItNames) {
    std::string error;
    auto b = InputBindings::FromJson(R"({"version": 1, "buttons": {"Jump": {"keys": ["return"]},
                                          "Dash": {"keys": ["left ctrl"], "pad": ["rightshoulder"]}}})",
                                     error);
    ASSERT_TRUE(b) << error;
    // A named key list replaces the default one whole; it is not merged with it.
    EXPECT_EQ(b->FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::Return});
    ASSERT_TRUE(b->FindButton("Dash"));
    EXPECT_EQ(b->FindButton("Dash")->pad, std::vector<std::string>{"rightshoulder"});
    ASSERT_TRUE(b->FindAxis("Vertical"));
    EXPECT_EQ(b->padKeys.size(), InputBindings::Defaults().padKeys.size());
}

TEST_F(BindingsTest, DamagedRecordsFallBackToTheDefaultsAndAreLeftAlone) {
    struct Case {
        const char* stored;
        const char* problem;
    };
    // 1e309 is beyond the range of a double, and 18446744073709551615 is 2^64 - 1, which must be
    // reported unwrapped. Indexes in the messages count from 0: "kp9" follows the valid "a", hence
    // negative[1].
    const Case cases[] = {
        {"{not json",
         "not valid JSON (parse error at line 1, column 3: syntax error while parsing object key - "
         "invalid literal; last read: '{no'; expected string literal)"},
        {R"({"version": 1, "lookSensitivity": 1e309})",
         "not valid JSON (number 1e309 at line 1, column 35 is out of range)"},
        {R"({"version": 18446744073709551615})",
         "version 18446744073709551615 is newer than this game reads (1)"},
        {R"([1, 2])", "expected an object"},
        {R"({"buttons": {}})", "version: expected an integer"},
        {R"({"version": 9})", "version 9 is newer than this game reads (1)"},
        {R"({"version": 1, "invertY": "yes"})", "invertY: expected true or false"},
        {R"({"version": 1, "axes": {"Horizontal": {"negative": ["a", "kp9"]}}})",
         "axes.Horizontal.negative[1]: \"kp9\" is not a key name"},
        {R"({"version": 1, "buttons": {"Jump": {"pad": ["z"]}}})",
         "buttons.Jump.pad[0]: expected a gamepad button or trigger name such as \"a\", \"leftshoulder\" or "
         "\"righttrigger\""},
        {R"({"version": 1, "padAxes": {"leftx": "Sideways"}})",
         "padAxes.leftx: there is no axis named \"Sideways\""},
        {R"({"version": 1, "axes": {"Spin": {"kind": "dial"}}})",
         "axes.Spin.kind: expected \"keys\", \"mouse x\", \"mouse y\" or \"wheel\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Without this, a message logged by an earlier row could satisfy the check below.
        Debug::ClearCapture();
        PlayerPrefs::SetString("input.bindings", c.stored);
        InputBindings loaded = InputBindings::Load();
        // One bad field discards the whole record, valid parts included.
        EXPECT_EQ(loaded.ToJson(), InputBindings::Defaults().ToJson());
        EXPECT_TRUE(Debug::Logged(std::string("Input bindings under \"input.bindings\" are unusable (") +
                                  c.problem + "); using the default bindings"))
            << (Debug::Captured().empty() ? "" : Debug::Captured().back());
        // Load must not write the defaults back over a record it cannot use.
        EXPECT_EQ(PlayerPrefs::GetString("input.bindings"), c.stored);
    }
}
