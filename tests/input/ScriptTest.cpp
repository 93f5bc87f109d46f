/*
 * Tests scripted input, a JSON array of timed actions that is parsed up front and then applied as
 * the frame loop runs. Mistakes in the text stop the parse with a runtime_error naming the file
 * and the action. Objects are looked up only when an action is applied, and one that cannot be
 * found is logged while the run goes on. Tests that play a script hold it in a local variable and
 * attach it to the input phase, then step frame by frame and compare the state with the action
 * times.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "EngineFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace {
// Counts the "Click" and "sprint" events that reach its object, which is how the tests see whom a
// press or event action picked.
struct Clicks : Behaviour {
    int clicks = 0;
    int sprints = 0;
    void Awake() override {
        RegisterHandler("Click", [this] { ++clicks; });
        RegisterHandler("sprint", [this] { ++sprints; });
    }
};
} // namespace

class ScriptTest : public EngineFixture {
protected:
    // Drives the script from the frame loop's input phase, as a run does.
    void Attach(InputScript& script) {
        // Action times count from the moment of attaching, not from the clock's own zero.
        const double start = clock.Peek();
        // The script is captured by reference, so it must outlive every frame run after this call.
        // This also lets the test ask the same object afterwards whether it has finished.
        Input::AddPump([this, &script, start] { script.ApplyDue(clock.Peek() - start); });
    }
    // Returns the message of the failed parse. A text that is accepted gives "(parsed)", which
    // matches no expected message, so it shows up as a plain mismatch. Only runtime_error is
    // caught; another exception type would end the test.
    std::string ParseError(const std::string& text) {
        try {
            InputScript::Parse(text, "run.json");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "(parsed)";
    }
};

TEST_F(ScriptTest, MalformedActionsNameTheFileTheActionAndWhatWasExpected) {
    struct Case {
        // A std::string and not a character pointer, because the deep nesting row builds its text
        // at run time.
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"[{\"t\": 1, ",
         "run.json: not valid JSON (parse error at line 1, column 11: syntax error while parsing "
         "object key - unexpected end of input; expected string literal)"},
        {R"({"t": 1})", "run.json: expected a JSON array of actions"},
        {R"([5])",
         "run.json: action [0]: expected an object such as {\"t\": 1.0, \"key\": \"w\", \"down\": true}"},
        {R"([{"key": "w", "down": true}])",
         "run.json: action [0]: expected \"t\" (a time in seconds, 0 or more)"},
        {R"([{"t": "soon", "key": "w", "down": true}])",
         "run.json: action [0]: \"t\" must be a time in seconds, 0 or more"},
        {R"([{"t": -1, "key": "w", "down": true}])",
         "run.json: action [0]: \"t\" must be a time in seconds, 0 or more"},
        {R"([{"t": 0, "key": "w", "down": true}, {"t": 1}])",
         "run.json: action [1]: expected one of \"key\", \"button\", \"axis\", \"pointer\", \"pointer_pos\", "
         "\"press\", \"event\" or \"place\""},
        {R"([{"t": 1, "key": "w", "axis": "Vertical"}])",
         "run.json: action [0]: has both \"key\" and \"axis\"; expected one of \"key\", \"button\", "
         "\"axis\", "
         "\"pointer\", \"pointer_pos\", \"press\", \"event\" or \"place\""},
        {R"([{"t": 1, "key": "w", "dwon": true}])",
         "run.json: action [0]: unknown field \"dwon\" in a \"key\" action"},
        {R"([{"t": 1, "key": "W", "down": true}])", "run.json: action [0]: \"W\" is not a key name; expected "
                                                    "a lowercase letter, a digit, \"left shift\", "
                                                    "\"space\", \"escape\", \"return\" or \"f1\" to \"f12\""},
        {R"([{"t": 1, "key": "w"}])", "run.json: action [0]: expected \"down\" (true or false)"},
        {R"([{"t": 1, "key": "w", "down": 1}])", "run.json: action [0]: \"down\" must be true or false"},
        {R"([{"t": 1, "button": "Jmup", "down": true}])",
         "run.json: action [0]: there is no input button named \"Jmup\""},
        {R"([{"t": 1, "axis": "Vertical", "value": "full"}])",
         "run.json: action [0]: \"value\" must be a number"},
        {R"([{"t": 1, "axis": "Up", "value": 1}])",
         "run.json: action [0]: there is no input axis named \"Up\""},
        {R"([{"t": 1, "pointer": 7, "down": true}])",
         "run.json: action [0]: \"pointer\" must be a pointer button number from 0 to 6"},
        {R"([{"t": 1, "pointer_pos": [640]}])",
         "run.json: action [0]: \"pointer_pos\" must be an array of 2 numbers"},
        {R"([{"t": 1, "press": ""}])",
         "run.json: action [0]: \"press\" must be the name of an on-screen button object"},
        {R"([{"t": 1, "event": "sprint"}])",
         "run.json: action [0]: expected \"on\" (an object name or \"tag:TAG\")"},
        {R"([{"t": 1, "event": "sprint", "on": "tag:"}])",
         "run.json: action [0]: \"on\": expected a tag after \"tag:\""},
        {R"([{"t": 1, "place": "Hero", "at": [1, 2]}])",
         "run.json: action [0]: \"at\" must be an array of 3 numbers"},
        {R"([{"t": 1, "place": "Hero", "at": true}])",
         "run.json: action [0]: \"at\" must be an array of 3 numbers"},
        // Input that once crashed the run or bent it out of shape.
        {R"([{"t": 1e309, "key": "w", "down": true}])",
         "run.json: not valid JSON (number 1e309 at line 1, column 8 is out of range)"},
        {"[\n" + std::string(200, '['),
         "run.json: not valid JSON (nested deeper than 100 levels at line 2, column 100)"},
        {R"([{"t": 1, "place": "Hero", "at": [0, 0, 3e38]}])",
         "run.json: action [0]: \"at\" is outside the world (each coordinate from -100000 to 100000)"},
        {R"([{"t": 1, "place": "Hero", "at": [-100001, 0, 0]}])",
         "run.json: action [0]: \"at\" is outside the world (each coordinate from -100000 to 100000)"},
        {R"([{"t": 1, "axis": "Mouse X", "value": 1e300}])",
         "run.json: action [0]: \"value\" is too large (more than a float holds)"},
        {R"([{"t": 1, "pointer_pos": [1e300, 0]}])",
         "run.json: action [0]: \"pointer_pos\" is too large (more than a float holds)"},
        {R"([{"t": 1, "pointer": 4294967296, "down": true}])",
         "run.json: action [0]: \"pointer\" must be a pointer button number from 0 to 6"},
        {R"([{"t": 1, "pointer": -1, "down": true}])",
         "run.json: action [0]: \"pointer\" must be a pointer button number from 0 to 6"},
        {R"([{"t": 1, "key": "w\n{\"frame\": 1}", "down": true}])",
         "run.json: action [0]: \"w\\n{\\\"frame\\\": 1}\" is not a key name; expected a lowercase letter, a "
         "digit, "
         "\"left shift\", \"space\", \"escape\", \"return\" or \"f1\" to \"f12\""},
    };
    // Messages are compared whole, so wording, file name and action index, counted from 0, are all
    // fixed here. The last row also requires a line break inside a name to come back escaped,
    // which keeps the message on one line.
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.text), c.message) << c.text;
}

// A float's largest value once turned the hero's position into infinities through the look axis.
TEST_F(ScriptTest, AxisValuesAreHeldWithinTheInputLayersRange) {
    // 3.4e38 is just under the largest float, so the parser accepts it, unlike 1e300 above. The
    // limit has to be applied later, when the value reaches the axis.
    auto script = InputScript::Parse(R"([{"t": 0, "axis": "Mouse X", "value": 3.4e38},
        {"t": 0, "axis": "Vertical", "value": -3.4e38}, {"t": 0, "axis": "Mouse ScrollWheel", "value": 7}])",
                                     "run.json");
    Attach(script);
    RunFrames(1);
    // The source is limited first and scaled by the sensitivity afterwards, so the reading can
    // differ from the bare limit. Vertical is a move axis and ends at -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), Input::kAxisSourceLimit * Input::bindings().lookSensitivity);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 7) << "values inside the range stay as they are";
}

TEST_F(ScriptTest, TheWholeFormatParses) {
    // Each of the eight action kinds appears once, and "place" a second time to cover both forms
    // of "at", coordinates and an object name. None of the named objects exists, so parsing must
    // not look them up.
    const auto script = InputScript::Parse(R"([{"t": 0.5, "key": "w", "down": true},
        {"t": 1.0, "button": "Jump", "down": true}, {"t": 1.0, "axis": "Vertical", "value": 1.0},
        {"t": 2.0, "pointer": 0, "down": true}, {"t": 2.0, "pointer_pos": [640, 360]},
        {"t": 2.5, "press": "Pausebutton"}, {"t": 3.0, "event": "sprint", "on": "Hero"},
        {"t": 4.0, "place": "Hero", "at": [10, 0, 5]}, {"t": 4.0, "place": "tag:Player", "at": "Marker"}])",
                                           "run.json");
    EXPECT_EQ(script.size(), 9u);
}

TEST_F(ScriptTest, ActionsApplyBeforeTheFrameThatReachesTheirTime) {
    // The actions are deliberately out of time order, so they have to be applied by time and not
    // by position. At 0.02 s a frame, 0.04 falls in frame 2, 0.06 in frame 3, 0.1 in frame 5, 0.14
    // in frame 7 and 0.2 in frame 10.
    auto script = InputScript::Parse(R"([{"t": 0.1, "key": "k", "down": true},
        {"t": 0.2, "key": "k", "down": false}, {"t": 0.06, "axis": "Vertical", "value": 0.25},
        {"t": 0.14, "axis": "Vertical", "value": 0}, {"t": 0.0, "pointer_pos": [640, 360]},
        {"t": 0.04, "pointer": 1, "down": true}, {"t": 0.04, "pointer": 1, "down": false}])",
                                     "run.json");
    Attach(script);
    // frame n reaches n * 0.02 s
    for (int frame = 1; frame <= 12; ++frame) {
        RunFrames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(Input::GetKeyDown(KeyCode::K), frame == 5);
        EXPECT_EQ(Input::GetKey(KeyCode::K), frame >= 5 && frame < 10);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::K), frame == 10);
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), frame >= 3 && frame < 7 ? 0.25f : 0.0f);
        EXPECT_EQ(Input::GetMouseButtonDown(1), frame == 2) << "same-time press and release in file order";
        EXPECT_EQ(Input::mousePosition(), Vector3(640, 360, 0));
    }
    // The last action is due at 0.2 s and frame 12 reaches 0.24 s, so nothing is left to apply.
    EXPECT_TRUE(script.finished());
}

TEST_F(ScriptTest, PressEventAndPlaceActOnTheSelectedObjects) {
    auto* button = GameObject::Create("Pausebutton")->AddComponent<Clicks>();
    // This hero has the tag but no handlers, so the sprint sent to the tag meets an object that
    // cannot answer and must still reach the other hero.
    GameObject* heroA = GameObject::Create("Hero");
    heroA->tag = "Player";
    auto* heroB = GameObject::Create("Other hero")->AddComponent<Clicks>();
    heroB->gameObject()->tag = "Player";
    auto* hidden = GameObject::Create("Hidden")->AddComponent<Clicks>();
    hidden->gameObject()->tag = "Player";
    // It shares the tag with the heroes, so only being inactive keeps it out of the selection.
    hidden->gameObject()->SetActive(false);
    GameObject::Create("Marker")->transform()->SetPosition({3, 4, 5});
    // The log lines below give an action's place in this array, counted from 0: "Marker" is [1],
    // "Hidden" is [2], "Nobody" is [4] and "Nowhere" is [7].
    auto script = InputScript::Parse(R"([{"t": 0, "press": "Pausebutton"}, {"t": 0, "press": "Marker"},
        {"t": 0, "press": "Hidden"}, {"t": 0, "event": "sprint", "on": "tag:Player"},
        {"t": 0, "event": "sprint", "on": "Nobody"}, {"t": 0.04, "place": "tag:Player", "at": "Marker"},
        {"t": 0.06, "place": "Hero", "at": [10, 0, 5]}, {"t": 0.06, "place": "Hero", "at": "Nowhere"}])",
                                     "run.json");
    Attach(script);
    // The first frame reaches 0.02 s and applies the five actions due at 0. The failed ones do not
    // stop those after them.
    RunFrames(1);
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(heroB->sprints, 1);
    EXPECT_EQ(hidden->clicks + hidden->sprints, 0) << "inactive objects are not picked";
    EXPECT_TRUE(
        Debug::Logged("run.json: action [1]: \"Marker\" is not a button (it has no \"Click\" handler)"));
    EXPECT_TRUE(Debug::Logged("run.json: action [2]: no active object named \"Hidden\" to press"));
    EXPECT_TRUE(Debug::Logged("run.json: action [4]: \"Nobody\" selects no active object"));
    // At 0.04 s the tag moves both active heroes to the marker, while the hidden object stays at
    // the origin.
    RunFrames(1);
    EXPECT_EQ(heroA->transform()->position(), Vector3(3, 4, 5));
    EXPECT_EQ(heroB->transform()->position(), Vector3(3, 4, 5));
    EXPECT_EQ(hidden->transform()->position(), Vector3(0, 0, 0));
    // At 0.06 s "Hero" matches one object by its full name. The next action finds no target and
    // leaves the hero where the first one put it.
    RunFrames(1);
    EXPECT_EQ(heroA->transform()->position(), Vector3(10, 0, 5));
    EXPECT_TRUE(Debug::Logged("run.json: action [7]: \"Nowhere\" selects no active object to place at"));
}

TEST_F(ScriptTest, AnUnreadableFileIsNamed) {
    try {
        InputScript::Load("/nonexistent/run.json");
        // Reached only when Load returns without throwing.
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/run.json: cannot be read");
    }
}
