/*
 * Checks that the JSON loaders for machines and clips refuse bad files with a message naming the
 * file, the place and what was expected, and that good files give a machine that plays. SetUp
 * makes a scratch folder, each text is written there and loaded by path, and the tests look at
 * either the thrown message or the loaded controller. The table tests run their cases through
 * LoadError and ExpectRefused, while the last test loads the shipped machine instead.
 */
#include <filesystem>
#include <fstream>

#include "AnimKit.h"
#include "platform/anim/AnimAssetError.h"
#include "platform/core/AssetPath.h"

using namespace animkit;

namespace {
// A file the loader must refuse, and what its message must mention.
struct RefusedFile {
    const char* label;
    std::string text;
    // Each entry must occur somewhere in the message; their order and the text around them are not
    // checked.
    std::vector<std::string> mentions;
};

// A scratch folder with a clip next to the machines under test.
class LoaderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The running test's name is part of the path, so the tests of this fixture each get their
        // own folder within a run.
        dir = std::filesystem::temp_directory_path() /
              ("anim_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Opening a file for writing does not create missing folders, so both levels must exist
        // before the first Write.
        std::filesystem::create_directories(dir / "clips");
        // A length alone makes a loadable clip. The machines refer to it as clips/ok.json,
        // relative to the folder they are written in.
        Write("clips/ok.json", R"({"length": 1})");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }
    // Opening the stream truncates, so the cases of a table can reuse one file name. The temporary
    // stream closes at the end of its statement, which puts the text on disk before a caller loads
    // the returned path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // The message of the error loading `text` from the file `name` as an `Asset`, or "" when it loads.
    template <class Asset> std::string LoadError(const std::string& name, const std::string& text) {
        // Only an AnimAssetError counts as a refusal. An exception of another type passes through
        // and fails the test, so a loader that leaks a parser's own exception is noticed.
        try {
            Asset::Load(Write(name, text));
        } catch (const AnimAssetError& e) {
            return e.what();
        }
        return "";
    }
    // The fixed file name matters, because several cases expect "machine.json" in the message.
    std::string MachineError(const std::string& text) {
        return LoadError<AnimatorController>("machine.json", text);
    }
    std::string ClipError(const std::string& text) { return LoadError<AnimationClip>("bad.json", text); }
    // Reports without throwing or aborting, so the remaining cases of a table still run. An empty
    // message means the asset loaded, and then there is nothing to search for the mentions.
    static void ExpectRefused(const RefusedFile& file, const std::string& message) {
        if (message.empty()) {
            ADD_FAILURE() << file.label << " loaded";
            return;
        }
        for (const std::string& m : file.mentions)
            EXPECT_NE(message.find(m), std::string::npos)
                << file.label << ": \"" << message << "\" lacks \"" << m << "\"";
    }
    std::filesystem::path dir;
};

// A minimal machine with one edit spliced in.
std::string Machine(const std::string& params, const std::string& states, const std::string& transitions) {
    // The arguments are raw JSON list items without the outer brackets, separated by commas; an
    // empty string gives an empty list. There is one layer, so places in the messages start with
    // layers[0].
    return R"({"parameters": [)" + params + R"(], "layers": [{"name": "Base", "states": [)" + states +
           R"(], "transitions": [)" + transitions + "]}]}";
}
// The cases rely on these types: Speed being a float makes the mode "if" a misfit, and Go being a
// bool makes it unusable for a blend.
const std::string kParams = R"({"name": "Go", "type": "bool"}, {"name": "Speed", "type": "float"})";
// Both states are valid and their clip exists, so in the transition cases the spliced transition
// is the thing to refuse.
const std::string kStates =
    R"({"name": "Idle", "clip": "clips/ok.json"}, {"name": "Run", "clip": "clips/ok.json"})";
} // namespace

TEST_F(LoaderTest, BadMachinesNameTheFileThePlaceAndWhatWasExpected) {
    // Indexes in the expected places count from 0. The number cases fail at different stages:
    // 1e309 exceeds even a double, so the parse fails and the message gives line and column, while
    // 1e300 fits a double but not a float, so the field is named instead. 16777217 is 2^24 + 1,
    // the first whole number a float cannot hold, hence the narrower range in that message. The
    // depth case closes its 10,000 brackets properly, so only the nesting can be at fault.
    const RefusedFile cases[] = {
        {"not JSON", "{\"layers\": [", {"machine.json", "not valid JSON"}},
        {"unknown parameter in a condition",
         Machine(kParams, kStates,
                 R"({"from": "Idle", "to": "Run", "conditions": [{"parameter": "Jmp", "mode": "if"}]})"),
         {"machine.json", "layers[0].transitions[0].conditions[0].parameter", "unknown parameter \"Jmp\""}},
        {"unknown state in a transition",
         Machine(kParams, kStates, R"({"from": "Idle", "to": "Walk.Tree", "exitTime": 0.5})"),
         {"layers[0].transitions[0].to", "unknown state \"Walk.Tree\""}},
        {"missing clip",
         Machine(kParams, R"({"name": "Idle", "clip": "clips/gone.json"})", ""),
         {"layers[0].states[0].clip", "missing clip file", "gone.json"}},
        {"wrong type of value",
         Machine(kParams, R"({"name": "Idle", "speed": "fast"})", ""),
         {"layers[0].states[0].speed", "expected a number"}},
        {"mode that does not fit the parameter",
         Machine(kParams, kStates,
                 R"({"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "if"}]})"),
         {"conditions[0].mode", "does not fit the float parameter \"Speed\""}},
        {"unknown parameter type",
         Machine(R"({"name": "X", "type": "vector"})", kStates, ""),
         {"parameters[0].type", "unknown type \"vector\""}},
        {"misspelt field",
         Machine(kParams, R"({"name": "Idle", "tga": "Move"})", ""),
         {"layers[0].states[0]", "unknown field \"tga\""}},
        {"state declared twice",
         Machine(kParams, R"({"name": "Idle"}, {"name": "Idle"})", ""),
         {"states[1].name", "declared twice"}},
        {"transition that would always fire",
         Machine(kParams, kStates, R"({"from": "Idle", "to": "Run"})"),
         {"transitions[0]", "needs conditions or an exit time"}},
        {"blend over a bool",
         Machine(
             kParams,
             R"({"name": "T", "blend1d": {"parameter": "Go", "children": [{"clip": "clips/ok.json", "threshold": 0}]}})",
             ""),
         {"blend1d.parameter", "expected a float parameter"}},
        {"bad clip inside",
         Machine(kParams, R"({"name": "Idle", "clip": {"length": 0}})", ""),
         {"states[0].clip.length", "greater than 0"}},
        {"no layers", R"({"parameters": []})", {"top level", "missing \"layers\""}},
        {"dot in a machine name",
         Machine(kParams, R"({"machine": "A.B", "states": [{"name": "Idle"}]})", ""),
         {"states[0].machine", "without '.'"}},
        {"dot in a state at the top",
         Machine(kParams, R"({"name": "A.B"})", ""),
         {"states[0].name", "without '.'"}},
        // Assets that once aborted the loader or overflowed its stack.
        {"number beyond a double",
         Machine(kParams, R"({"name": "Idle", "speed": 1e309})", ""),
         {"machine.json", "not valid JSON", "number 1e309 at line 1, column ", "out of range"}},
        {"number beyond a float",
         Machine(kParams, R"({"name": "Idle", "speed": 1e300})", ""),
         {"layers[0].states[0].speed", "a number that a float holds"}},
        {"nested 10,000 levels",
         R"({"layers": )" + std::string(10000, '[') + std::string(10000, ']') + "}",
         {"machine.json", "nested deeper than 100 levels at line 1, column "}},
        {"int default too large for its float",
         Machine(R"({"name": "N", "type": "int", "default": 1e30})", "", ""),
         {"parameters[0].default", "expected a whole number from -2147483648 to 2147483647"}},
        {"int default beyond exact floats",
         Machine(R"({"name": "N", "type": "int", "default": 16777217})", "", ""),
         {"parameters[0].default", "expected a whole number from -16777216 to 16777216"}},
        {"int default not whole",
         Machine(R"({"name": "N", "type": "int", "default": 1.5})", "", ""),
         {"parameters[0].default", "whole number"}},
    };
    for (const RefusedFile& file : cases)
        ExpectRefused(file, MachineError(file.text));
}

// A path splits on its first dot: "Combo.slash2.5" is the state "slash2.5" of the machine "Combo".
TEST_F(LoaderTest, AStateInAMachineMayHaveDotsInItsName) {
    // The dotted name stands inside a machine; the same dot in a state at the top level is
    // refused.
    const std::string states = R"({"name": "Idle"}, {"machine": "Combo", "states": [
        {"name": "slash2", "tag": "Attack1"}, {"name": "slash2.5", "tag": "Attack1"}]})";
    auto c = AnimatorController::Load(Write(
        "machine.json",
        Machine(kParams, states, R"({"from": "Combo.slash2", "to": "Combo.slash2.5", "exitTime": 0.5})")));
    // FindState gives the state's index in the layer, or -1 when nothing matches. The assertion
    // stops the test here, as the later comparisons mean nothing without a real index.
    const int state = c->FindState(0, "Combo.slash2.5");
    ASSERT_GE(state, 0);
    // The name without its machine finds the same state, but "5" does not: splitting at the last
    // dot instead would have made it a state name.
    EXPECT_EQ(c->FindState(0, "slash2.5"), state);
    EXPECT_EQ(c->FindState(0, "5"), -1);
    // Transitions hold their target as an index, so the dotted path has been resolved during the
    // load.
    EXPECT_EQ(c->layers()[0].transitions[0].to, state);
    Character ch = MakeCharacter(c, false);
    ch.animator->Play("slash2.5");
    const AnimatorStateInfo info = ch.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Combo.slash2.5"));
    EXPECT_TRUE(info.IsName("slash2.5"));
    // The path of the other state is a prefix of the one playing, so this fails if names are
    // compared by their beginning only.
    EXPECT_FALSE(info.IsName("Combo.slash2"));
}

TEST_F(LoaderTest, BadClipsNameTheFileAndThePlace) {
    // Naming a valid bone such as LeftUpperArm in the first case shows that the message lists what
    // would be accepted. The 10,000 brackets are left open here, so the depth limit must stop the
    // parser before it reaches the missing ends. In the last case the key holds a real newline
    // once parsed, and the message must show it as a backslash and an n, which keeps the message
    // on one line; the quotes appear as they are.
    const RefusedFile cases[] = {
        {"unknown bone",
         R"({"length": 1, "pose": {"keys": [{"bone": "Tail", "frames": [{"time": 0, "rotation": [0, 0, 0]}]}]}})",
         {"bad.json", "pose.keys[0].bone", "unknown bone \"Tail\"", "LeftUpperArm"}},
        {"event time out of range",
         R"({"length": 1, "events": [{"time": 1.5, "function": "Hit"}]})",
         {"events[0].time", "normalized time"}},
        {"rotation not a vector",
         R"({"length": 1, "pose": {"keys": [{"bone": "Head", "frames": [{"time": 0, "rotation": 5}]}]}})",
         {"frames[0].rotation", "three numbers"}},
        {"curve keys out of order",
         R"({"length": 1, "rootMotion": {"curve": [{"time": 0.5}, {"time": 0.2}]}})",
         {"rootMotion.curve[1].time", "increasing"}},
        {"missing length", R"({"loop": true})", {"missing \"length\""}},
        {"event int beyond an int",
         R"({"length": 1, "events": [{"time": 0.5, "function": "Hit", "int": 1e30}]})",
         {"events[0].int", "expected a whole number from -2147483648 to 2147483647"}},
        {"gait samples beyond an int",
         R"({"length": 1, "pose": {"gait": {"samples": 1e30}}})",
         {"pose.gait.samples", "expected a whole number"}},
        {"a key's number beyond a float",
         R"({"length": 1, "pose": {"keys": [{"bone": "Head", "frames": [{"time": 0, "rotation": [0, 1e39, 0]}]}]}})",
         {"frames[0].rotation[1]", "a number that a float holds"}},
        {"nested 10,000 levels",
         R"({"length": 1, "events": )" + std::string(10000, '[') + "}",
         {"bad.json", "nested deeper than 100 levels"}},
        {"name with a newline",
         "{\"length\": 1, \"lengthh\\n{\\\"frame\\\": 1}\": 2}",
         {"unknown field \"lengthh\\n{\"frame\": 1}\""}},
    };

    for (const RefusedFile& file : cases)
        ExpectRefused(file, ClipError(file.text));
    // This file is never written: a file that cannot be opened raises the same error type as one
    // with bad content.
    EXPECT_THROW(AnimationClip::Load((dir / "absent.json").string()), AnimAssetError);
}

TEST_F(LoaderTest, TheShippedMachineLoadsAndItsBlendTreeFollowsTheParameter) {
    auto controller = AnimatorController::Load(AssetPath::Resolve("anim/locomotion.json"));
    // Fatal on a mismatch, because the next line indexes the second layer.
    ASSERT_EQ(controller->layerCount(), 2);
    EXPECT_TRUE(controller->layers()[1].ikPass);
    Character ch = MakeCharacter(controller, true);
    EXPECT_TRUE(ch.animator->GetCurrentAnimatorStateInfo(0).IsName("Move.Tree"));
    EXPECT_TRUE(ch.animator->GetCurrentAnimatorStateInfo(0).IsTag("MoveTree"));

    struct Case {
        float speed;
        float metresPerSecond;
    };
    // Idle, walk 1.5 m/s over 1.1 s, run 4.5 m/s over 0.7 s; halfway between walk and run the
    // tree covers (1.65 + 3.15) / 2 m per (1.1 + 0.7) / 2 s.
    const Case cases[] = {{0, 0}, {0.5f, 1.5f}, {1, 4.5f}, {0.75f, 2.4f / 0.9f}};
    for (const Case& k : cases) {
        ch.animator->SetFloat("Speed", k.speed);
        // deltaPosition covers this one update, so dividing by the same 0.1 s gives metres per
        // second.
        ch.animator->Advance(0.1f);
        EXPECT_NEAR(ch.animator->deltaPosition().z / 0.1f, k.metresPerSecond, 0.01f) << "Speed " << k.speed;
    }
    ch.animator->SetTrigger("Attack");
    // The source state stays current while a transition runs, so the blend into Punch must be over
    // within these 0.2 s.
    RunSeconds(0.2);
    EXPECT_TRUE(ch.animator->GetCurrentAnimatorStateInfo(0).IsName("Punch"));
    RunSeconds(1.0);
    EXPECT_TRUE(ch.animator->GetCurrentAnimatorStateInfo(0).IsTag("MoveTree")) << "back after the exit time";
}
