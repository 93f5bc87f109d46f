#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "EngineFixture.h"
#include "app/Launcher.h"
#include "content/ContentScenes.h"
#include "content/level1/Level1Missions.h"
#include "platform/core/StaticState.h"

namespace {
std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// `webcity --bot ...` in this process on the game's scenes, with its own data folder.
class BotRunScenario : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ContentScenes::RegisterAll();
        folder = std::filesystem::temp_directory_path() / ("webcity-bot-run-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        EngineFixture::TearDown();
    }
    int Launch(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", folder.string()});
        std::FILE* outFile = std::tmpfile();
        std::FILE* errFile = std::tmpfile();
        StaticState::ResetAll();
        const int status = Launcher::Run(args, outFile, errFile);
        out = ReadAll(outFile);
        err = ReadAll(errFile);
        return status;
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (folder / name).string();
        std::ofstream(path) << text;
        return path;
    }
    nlohmann::json Summary() const { return nlohmann::json::parse(Lines(out).back())["summary"]; }

    std::filesystem::path folder;
    std::string out, err;
};
} // namespace

// The command line's bot plays the gameplay scene: four seconds in, the hero has taken the first
// mission's marker and is at its site.
TEST_F(BotRunScenario, CommandLineBotStartsTheFirstMission) {
    ASSERT_EQ(Launch({"--headless", "--scene", "Level1", "--level", "0", "--bot", "--seconds", "4", "--trace",
                      "Hero,Mission0"}),
              0)
        << err;
    const auto lines = Lines(out);
    ASSERT_GE(lines.size(), 3u);
    const nlohmann::json hero = nlohmann::json::parse(lines[lines.size() - 3]);
    const nlohmann::json group = nlohmann::json::parse(lines[lines.size() - 2]);
    ASSERT_EQ(hero["name"], "Hero");
    ASSERT_EQ(group["name"], "Mission0");
    EXPECT_EQ(group["active"], true);
    const Vector3 site = Level1Missions::Site(0);
    EXPECT_LT(std::hypot(hero["pos"][0].get<float>() - site.x, hero["pos"][2].get<float>() - site.z), 8.0f);
}

// Once the mission is decided the headless bot run ends by itself, summary and all, rather than
// running out its limit (here the director is told the mission is won half a second in; its win
// panel shows three seconds later).
TEST_F(BotRunScenario, HeadlessBotRunEndsOnceTheMissionIsDecided) {
    const std::string script = Write("win.json", R"([{"t": 0.5, "event": "win", "on": "UIManager"}])");
    ASSERT_EQ(Launch({"--headless", "--scene", "Level1", "--bot", "--script", script, "--seconds", "30"}), 0)
        << err;
    const nlohmann::json summary = Summary();
    EXPECT_EQ(summary["outcome"], "won");
    EXPECT_GT(summary["frames"].get<int>(), 170);
    EXPECT_LT(summary["frames"].get<int>(), 200);
}
