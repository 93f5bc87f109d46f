#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RunCapture.h"
#include "content/ContentScenes.h"
#include "content/level1/Level1Missions.h"

namespace {
// `webcity --bot ...` in this process on the game's scenes, with its own data folder.
class BotRunScenario : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ContentScenes::RegisterAll();
    }
    int Launch(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", folder.path().string()});
        run = RunCapture::Launch(args);
        return run.status;
    }
    nlohmann::json Summary() const { return nlohmann::json::parse(run.outLines().back())["summary"]; }

    TempFolder folder;
    RunCapture run;
};
} // namespace

// The command line's bot plays the gameplay scene: four seconds in, the hero has taken the first
// mission's marker and is at its site.
TEST_F(BotRunScenario, CommandLineBotStartsTheFirstMission) {
    ASSERT_EQ(Launch({"--headless", "--scene", "Level1", "--level", "0", "--bot", "--seconds", "4", "--trace",
                      "Hero,Mission0"}),
              0)
        << run.err;
    const auto lines = run.outLines();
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
    const std::string script = folder.Write("win.json", R"([{"t": 0.5, "event": "win", "on": "UIManager"}])");
    ASSERT_EQ(Launch({"--headless", "--scene", "Level1", "--bot", "--script", script, "--seconds", "30"}), 0)
        << run.err;
    const nlohmann::json summary = Summary();
    EXPECT_EQ(summary["outcome"], "won");
    EXPECT_GT(summary["frames"].get<int>(), 170);
    EXPECT_LT(summary["frames"].get<int>(), 200);
}
