/*
 * Launches the game through RunCapture inside the test process and checks exit status, standard
 * output, standard error and saved preferences. The fixture registers small scenes whose
 * components lose health, log, save, roll or quit at known frames, so the expected lines can be
 * worked out by hand. A run turns an argument list into captured text, which the tests compare
 * whole, search or parse as JSON. The scene list and PlayerPrefs belong to the process: a scene
 * registered by one test can be seen by a later one, and a test that opens PlayerPrefs closes it
 * when done.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RunCapture.h"
#include "app/RunSession.h"
#include "platform/core/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Random.h"
#include "platform/core/RunOutcome.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"

using nlohmann::json;

// Fixture components with the shapes the trace must carry: fields of every kind, a body's
// velocity and an animator's state.
struct TraceGauge : Behaviour {
    int CurrentHealth = 100;
    float stamina = 0.5f;
    bool grounded = true;
    std::string mode = "Base";
    Vector3 aim{0, 0, 1};
    int jumpFrame = 0;
    // The order of these calls is the order of the keys in the trace line, which the format test
    // compares as text, so moving a field breaks it.
    void Inspect(Inspector& i) override {
        i.Field("CurrentHealth", CurrentHealth);
        i.Field("stamina", stamina);
        i.Field("grounded", grounded);
        i.Field("mode", mode);
        i.Field("aim", aim);
        i.BeginObject("weapons");
        i.Field("sword", false);
        i.EndObject();
        i.Field("jumpFrame", jumpFrame);
    }
    void FixedUpdate() override {
        // Keeps the frame in which the press was seen, so the script test can tell when the button
        // arrived and not just that it did.
        if (Input::GetButtonDown("Jump")) jumpFrame = Time::frameCount();
    }
    void Update() override {
        // Health after frame n is 100 - 10 * n; the trace of frame 1 already shows 90, so a line
        // is written after that frame's Update.
        CurrentHealth -= 10;
        // Log line, outcome and saved score all come on frame 2, so a run needs at least two
        // frames to show them.
        if (Time::frameCount() == 2) {
            Debug::Log("increasestamina");
            RunOutcome::Report("won");
            PlayerPrefs::SetInt("CurScore", 30);
        }
    }
};

// Returning true is what puts "vel" into the trace line; the crate has no such component and its
// line has no "vel". With no Inspect of its own, the body still appears under "fields" as an empty
// object.
struct FakeBody : Component {
    bool TraceVelocity(Vector3& v) const override {
        v = {1, 0, 0};
        return true;
    }
};

// Supplies the "anim" part of the hero's line in the same way, with the parameters nested by the
// BeginObject and EndObject pair.
struct FakeAnimator : Component {
    bool InspectAnimation(Inspector& i) override {
        i.Field("state", "WalkTree.TreeW");
        i.Field("time", 0.5f);
        i.Field("transition", false);
        i.BeginObject("params");
        i.Field("Jump", false);
        i.EndObject();
        return true;
    }
};

// Turns the random sequence into output text, so two runs can be compared for equal seeds by
// comparing what they print.
struct DiceLogger : Behaviour {
    void Update() override { Debug::Log("roll " + std::to_string(Random::Range(0, 1000000))); }
};

// Ends a run that has no frame limit. The frame that quits still counts, so the summary says 4
// frames, and the changed time scale shows there as 0.5.
struct Quitter : Behaviour {
    void Update() override {
        if (Time::frameCount() == 4) {
            Time::timeScale = 0.5f;
            Application::Quit();
        }
    }
};

class LauncherTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The number after the name is the build index. The indices 2, 3 and 1 differ from the
        // order of registration, so the tests can tell that scenes are listed and picked by index:
        // Lobby, Arena, Casino.
        SceneManager::Register("Arena", 2, [](Scene&) {
            GameObject* hero = GameObject::Create("Hero");
            hero->tag = "Player";
            hero->transform()->SetPosition({1, 2, 3});
            // The trace names components in the order they are added here.
            hero->AddComponent<TraceGauge>();
            hero->AddComponent<FakeBody>();
            hero->AddComponent<FakeAnimator>();
            GameObject* crate = GameObject::Create("Crate");
            crate->tag = "Player";
            crate->transform()->SetPosition({0.5f, 0, -2});
            // Inactive but tagged like the hero: the tag selector must still find it, and its line
            // says "active": false.
            crate->SetActive(false);
        });
        SceneManager::Register("Casino", 3,
                               [](Scene&) { GameObject::Create("Dice")->AddComponent<DiceLogger>(); });
        SceneManager::Register("Lobby", 1,
                               [](Scene&) { GameObject::Create("Door")->AddComponent<Quitter>(); });
    }

    // Adds the test's own data folder at the end of the arguments. Several runs within one test
    // therefore share saved progress; a test that needs a clean start uses another folder and
    // calls Launch itself.
    RunCapture Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", data.path().string()});
        return RunCapture::Launch(args);
    }

    TempFolder data;
};

TEST_F(LauncherTest, TraceLinesAndSummaryKeepTheirFormat) {
    // The hero matches both selectors, by name and by tag, while the crate matches only the tag.
    const RunCapture r = Run({"--headless", "--scene", "Arena", "--frames", "3", "--level", "4", "--trace",
                              "Hero,tag:Player", "--seed", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 3u * 2 + 1 + 1) << r.out; // two objects a frame, one log, the summary
    EXPECT_EQ(lines[0],
              R"({"frame": 1, "t": 0.02, "name": "Hero", "tag": "Player", "active": true, )"
              R"("pos": [1, 2, 3], "euler": [0, 0, 0], "vel": [1, 0, 0], "fields": {"TraceGauge": )"
              R"({"CurrentHealth": 90, "stamina": 0.5, "grounded": true, "mode": "Base", "aim": [0, 0, 1], )"
              R"("weapons": {"sword": false}, "jumpFrame": 0}, "FakeBody": {}, "FakeAnimator": {}}, )"
              R"("anim": {"state": "WalkTree.TreeW", "time": 0.5, "transition": false, "params": )"
              R"({"Jump": false}}})");
    EXPECT_EQ(lines[1], R"({"frame": 1, "t": 0.02, "name": "Crate", "tag": "Player", "active": false, )"
                        R"("pos": [0.5, 0, -2], "euler": [0, 0, 0], "fields": {}})");
    // The level comes from the option, the score from the CurScore saved on frame 2, and the
    // outcome from the report made on that same frame.
    EXPECT_EQ(lines.back(), R"({"summary": {"scene": "Arena", "level": 4, "score": 30, "timeScale": 1, )"
                            R"("frames": 3, "outcome": "won"}})");

    int objectLines = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const json j = json::parse(line);
        if (j.contains("summary")) continue;
        if (j.contains("log")) {
            // A log line carries just its text and its frame, without a time or an object name.
            EXPECT_EQ(j.size(), 2u);
            EXPECT_EQ(j["log"], "increasestamina");
            EXPECT_EQ(j["frame"], 2);
            continue;
        }
        ++objectLines;
        const int frame = j["frame"];
        // A frame lasts 0.02 s and counting starts at 1, so frame 3 is at 0.06.
        EXPECT_DOUBLE_EQ(j["t"].get<double>(), 0.02 * frame);
        // Comparing two truth values checks both ways: the hero must have the key and the crate
        // must not.
        EXPECT_EQ(j.contains("vel"), j["name"] == "Hero");
        EXPECT_EQ(j.contains("anim"), j["name"] == "Hero");
        EXPECT_FALSE(j["fields"].contains("Transform"));
        if (j["name"] == "Hero") {
            EXPECT_EQ(j["fields"]["TraceGauge"]["CurrentHealth"], 100 - 10 * frame);
        }
    }
    EXPECT_EQ(objectLines, 6) << "an object picked by two selectors is traced once";
    // While tracing, the log goes into standard output among the trace lines, so nothing is left
    // for standard error.
    EXPECT_EQ(r.err, "");
}

TEST_F(LauncherTest, WithoutTraceTheLogGoesToStandardErrorAndOnlyTheSummaryToStandardOutput) {
    const RunCapture r = Run({"--headless", "--scene", "Arena", "--frames", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines().size(), 1u);
    EXPECT_NE(r.err.find("increasestamina\n"), std::string::npos);
}

TEST_F(LauncherTest, ScriptActionsReachTheSceneBeforeTheFrameOfTheirTime) {
    // At 0.02 s a frame, 0.04 belongs to frame 2 and 0.06 to frame 3. The move must leave frame 1
    // untouched, and the press must be recorded as frame 3.
    const std::string script = data.Write("run.json", R"([{"t": 0.04, "place": "Hero", "at": [5, 0, 5]},
                                                          {"t": 0.06, "button": "Jump", "down": true}])");
    const RunCapture r =
        Run({"--headless", "--scene", "Arena", "--frames", "4", "--trace", "Hero", "--script", script});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> hero;
    // Log and summary lines have no "name", so the default value drops them and only the hero's
    // lines remain.
    for (const std::string& line : r.outLines())
        if (json j = json::parse(line); j.value("name", "") == "Hero") hero.push_back(j);
    ASSERT_EQ(hero.size(), 4u);
    // The vector counts from 0 and frames from 1: hero[0] is frame 1, still at the built position,
    // and hero[1] is frame 2, already moved.
    EXPECT_EQ(hero[0]["pos"], json({1, 2, 3}));
    EXPECT_EQ(hero[1]["pos"], json({5, 0, 5}));
    EXPECT_EQ(hero[3]["fields"]["TraceGauge"]["jumpFrame"], 3);
}

TEST_F(LauncherTest, TheSameSeedAndScriptGiveTheSameRun) {
    auto run = [&](const char* seed) {
        return Run({"--headless", "--scene", "Casino", "--frames", "5", "--trace", "Dice", "--seed", seed})
            .out;
    };
    const std::string first = run("7");
    EXPECT_EQ(run("7"), first);
    // Without this check, a generator that ignored the seed would pass as well.
    EXPECT_NE(run("8"), first);
}

TEST_F(LauncherTest, SecondsLimitQuitAndTheDefaultScene) {
    // 0.1 s at 0.02 s a frame makes 5 frames.
    RunCapture r = Run({"--headless", "--scene", "Arena", "--seconds", "0.1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"frames\": 5,"), std::string::npos) << r.out;

    // The Arena run above has saved a score of 30 in the shared folder, so the expected score of 0
    // needs a new one.
    TempFolder fresh;
    r = RunCapture::Launch({"--headless", "--data-dir", fresh.path().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Holds only while no MainMenu is registered, so it has to come before the registration below.
    // Lobby has the lowest index, 1.
    EXPECT_EQ(r.out, "{\"summary\": {\"scene\": \"Lobby\", \"level\": 0, \"score\": 0, \"timeScale\": 0.5, "
                     "\"frames\": 4, \"outcome\": \"none\"}}\n")
        << "without MainMenu the first scene by build index starts; quitting ends an unlimited run";

    // Registered last: nothing can take it out of the scene list again.
    SceneManager::Register("MainMenu", 0,
                           [](Scene&) { GameObject::Create("Door")->AddComponent<Quitter>(); });
    r = Run({"--headless"});
    EXPECT_NE(r.out.find("\"scene\": \"MainMenu\""), std::string::npos) << r.out;
}

TEST_F(LauncherTest, LevelAndDataReachTheDataFolder) {
    // Two frames are just enough, as the score is saved on frame 2.
    ASSERT_EQ(Run({"--headless", "--scene", "Arena", "--frames", "2", "--level", "6"}).status, 0);
    std::string error;
    // Opens the folder the finished run wrote to, so the values come from disk and not from
    // anything the run left in memory.
    ASSERT_TRUE(PlayerPrefs::Open(data.path().string(), &error)) << error;
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("CurScore"), 30);
    PlayerPrefs::Close();
}

TEST_F(LauncherTest, ProblemsAreOneLineAndStatusTwo) {
    const std::string badScript = data.Write("bad.json", R"([{"t": 1, "key": "w"}])");
    // A plain file, used below as the parent of a data folder, which therefore cannot be created.
    const std::string blocker = data.Write("file", "not a folder");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--headless", "--scene", "Arena", "--script", badScript},
         "webcity: " + badScript + ": action [0]: expected \"down\" (true or false)\n"},
        {{"--headless", "--scene", "Arena", "--script", data.path().string() + "/none.json"},
         "webcity: " + data.path().string() + "/none.json: cannot be read\n"},
        {{"--headless", "--frames", "1", "--seconds", "1"}, "webcity: --frames excludes --seconds\n"},
        {{"--headless", "--trace", "tag:"}, "webcity: --trace: \"tag:\": expected a tag after \"tag:\"\n"},
        {{"--headless", "--screenshot", "shot.png"},
         "webcity: --screenshot needs a window; it cannot be used with --headless\n"},
        // Once a run without end, or an option swallowed.
        {{"--headless", "--seconds", "nan"},
         "webcity: --seconds: expected a number of seconds above 0, not \"nan\"\n"},
        {{"--headless", "--seconds", "inf"},
         "webcity: --seconds: expected a number of seconds above 0, not \"inf\"\n"},
        {{"--headless", "--trace", "--frames", "40"},
         "webcity: --trace: expected a value, not the option --frames\n"},
        {{"--headless", "--trace=", "--frames", "40"}, "webcity: --trace: expected a value after it\n"},
        {{"--headless", "--frames", "40", "--trace"},
         "webcity: --trace: expected a value, not the option --data-dir\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // The data folder follows the row's own arguments, which is why the row ending in --trace
        // complains about --data-dir: that is the word standing where its value should be.
        const RunCapture r = RunCapture::Launch([&] {
            auto a = c.args;
            a.insert(a.end(), {"--data-dir", data.path().string()});
            return a;
        }());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }

    // The list may also hold "MainMenu", registered by another test.
    const RunCapture unknown = Run({"--headless", "--scene", "Nowhere"});
    EXPECT_EQ(unknown.status, 2);
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the text. The list after it is left open at the front, where MainMenu may stand.
    EXPECT_EQ(unknown.err.rfind("webcity: no scene named \"Nowhere\" (the scenes are ", 0), 0u)
        << unknown.err;
    EXPECT_NE(unknown.err.find("\"Lobby\", \"Arena\", \"Casino\")\n"), std::string::npos) << unknown.err;

    // Names from outside are quoted and escaped: the one line stays one line.
    const RunCapture newline = Run({"--headless", "--scene", "Lob\nby"});
    // The argument holds a real line break, while the message must show a backslash and an n; the
    // only line break left is the one ending the message.
    EXPECT_EQ(newline.status, 2);
    EXPECT_EQ(newline.err.rfind("webcity: no scene named \"Lob\\nby\" (", 0), 0u) << newline.err;
    EXPECT_EQ(std::count(newline.err.begin(), newline.err.end(), '\n'), 1);
    const RunCapture oddPath =
        Run({"--headless", "--scene", "Arena", "--script", data.path().string() + "/no\nscript.json"});
    EXPECT_EQ(oddPath.err, "webcity: " + data.path().string() + "/no\\nscript.json: cannot be read\n");

    const RunCapture unreadable =
        RunCapture::Launch({"--headless", "--scene", "Arena", "--data-dir", blocker + "/sub"});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.err.rfind("webcity: ", 0), 0u) << unreadable.err;
    EXPECT_NE(unreadable.err.find(blocker), std::string::npos) << unreadable.err;
    EXPECT_EQ(std::count(unreadable.err.begin(), unreadable.err.end(), '\n'), 1);
}

// A write that keeps failing (here a folder stands where the temp file goes) loses what was not
// written when the game ends: the run says so on standard error.
TEST_F(LauncherTest, ProgressThatCannotBeSavedIsToldAtExit) {
    std::filesystem::create_directory(data.path() / "prefs.json.tmp");
    const RunCapture r = Run({"--headless", "--scene", "Arena", "--frames", "3"});
    // Failing to save does not fail the run: the status stays 0 and only the message tells of the
    // loss.
    EXPECT_EQ(r.status, 0);
    const std::string main = (data.path() / "prefs.json").string();
    EXPECT_NE(r.err.find("webcity: progress could not be saved: " + main + ": Is a directory\n"),
              std::string::npos)
        << r.err;
}

TEST_F(LauncherTest, BotIsAcceptedWithANote) {
    // One frame ends the run before the door quits on frame 4. Lobby holds no object tagged
    // Player, so the note appears, yet the status stays 0.
    const RunCapture r = Run({"--headless", "--scene", "Lobby", "--frames", "1", "--bot"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(
        r.err.find("webcity: --bot: scene \"Lobby\" has no hero (tag \"Player\"); the bot waits for one"),
        std::string::npos);
}

namespace {
// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may not
    // survive the change. The name is kept as a bare pointer, so it must outlive this object.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An absent optional means the variable did not exist, so it is removed again rather than
        // left behind with some value.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back a second time, possibly after a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so two listings can be compared only after sorting.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

// Tests, bots and benchmarks run headless: a player's saved progress must neither show in their
// runs nor be changed by them.
TEST_F(LauncherTest, HeadlessRunsLeaveThePlayersSavesAlone) {
    TempFolder home;
    // Has to be set before DefaultDataDir is asked, so that the saves written below land in a temp
    // folder and not among those of whoever runs the tests.
    const ScopedEnv xdg("XDG_DATA_HOME", home.path().string());
    const ScopedEnv unset("WEBCITY_DATA_DIR", "");
    std::string error;
    ASSERT_TRUE(PlayerPrefs::Open(PlayerPrefs::DefaultDataDir(), &error)) << error;
    // Level 7 and score 60 differ from what the headless runs should report, so any leak from
    // these saves shows in their summaries.
    PlayerPrefs::SetInt("Levels", 7);
    PlayerPrefs::SetInt("CurScore", 60);
    PlayerPrefs::Close();
    const std::filesystem::path saves = PlayerPrefs::DefaultDataDir();
    const std::string before = ReadFile(saves / "prefs.json");
    const std::vector<std::string> files = Listing(saves);

    // Calls Launch directly, since Run would add --data-dir and the choice of the default folder
    // would go untested.
    RunCapture r = RunCapture::Launch({"--headless", "--scene", "Lobby", "--level", "4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"level\": 4, \"score\": 0,"), std::string::npos) << r.out;
    r = RunCapture::Launch({"--headless", "--scene", "Lobby"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Neither the saved 7 nor the 4 given to the previous run may appear here.
    EXPECT_NE(r.out.find("\"level\": 0, \"score\": 0,"), std::string::npos)
        << "each headless run starts from fresh progress: " << r.out;
    EXPECT_EQ(ReadFile(saves / "prefs.json"), before);
    // Equal contents alone would miss an extra file left beside the saves, so the names are
    // compared too.
    EXPECT_EQ(Listing(saves), files);

    // A folder of the caller's own, by the environment; --data-dir wins over it.
    TempFolder chosen, given;
    const ScopedEnv dir(RunSession::kDataDirVariable, chosen.path().string());
    ASSERT_EQ(RunCapture::Launch({"--headless", "--scene", "Lobby", "--level", "5"}).status, 0);
    ASSERT_EQ(RunCapture::Launch(
                  {"--headless", "--scene", "Lobby", "--level", "2", "--data-dir", given.path().string()})
                  .status,
              0);
    // With no level given, the 5 must come from the folder named by the environment. It also shows
    // that the run with --data-dir did not write its 2 there.
    r = RunCapture::Launch({"--headless", "--scene", "Lobby"});
    EXPECT_NE(r.out.find("\"level\": 5,"), std::string::npos) << r.out;
    ASSERT_TRUE(PlayerPrefs::Open(given.path().string(), &error)) << error;
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 2);
    PlayerPrefs::Close();
    EXPECT_EQ(ReadFile(saves / "prefs.json"), before);
}
