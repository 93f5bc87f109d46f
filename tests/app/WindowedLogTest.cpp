#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "EngineFixture.h"
#include "RunCapture.h"
#include "XvfbServer.h"
#include "content/ContentScenes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace {
struct Chatter : Behaviour {
    void Update() override { Debug::Log("Enemyremove"); }
};

class WindowedLogTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!XvfbServer::Available()) GTEST_SKIP() << XvfbServer::reason();
        SceneManager::Register("Chatty", 1,
                               [](Scene&) { GameObject::Create("Talker")->AddComponent<Chatter>(); });
    }
    RunCapture Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {
            "--scene", "Chatty", "--frames", "3",  "--data-dir", data.path().string(),
            "--width", "320",    "--height", "180"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCapture::Launch(args);
    }
    std::string LogFileText() const {
        std::ifstream in(data.path() / "webcity.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    TempFolder data;
};
} // namespace

// A window keeps the terminal for what the player must see: the log goes to the data folder's log
// file (and to the terminal only with --verbose), and the run ends with the headless summary line.
TEST_F(WindowedLogTest, TheLogGoesToTheFileAndTheSummaryEndsTheRun) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        const RunCapture r =
            Run(verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Count(LogFileText(), "Enemyremove\n"), 3);
        EXPECT_EQ(Count(r.err, "Enemyremove"), verbose ? 3 : 0) << r.err;
        ASSERT_EQ(r.outLines().size(), 1u) << r.out;
        EXPECT_EQ(r.outLines()[0],
                  R"({"summary": {"scene": "Chatty", "level": 0, "score": 0, "timeScale": 1, )"
                  R"("frames": 3, "outcome": "none"}})");
    }
}

namespace {
class WindowedPlayTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!XvfbServer::Available()) GTEST_SKIP() << XvfbServer::reason();
        ContentScenes::RegisterAll();
    }
    TempFolder data;
};
} // namespace

// The gameplay scene in a window, as a keyboard player has it: Escape brings up the pause panel
// (its Resume button in the middle of the screen) over the game, and no touch controls show.
TEST_F(WindowedPlayTest, EscapeShowsThePausePanelAndNoTouchControlsShowWithoutTouch) {
    const std::string script = data.Write("pause.json", R"([{"t": 0.4, "key": "escape", "down": true},
                                                           {"t": 0.5, "key": "escape", "down": false}])");
    const std::string shot = (data.path() / "paused.png").string();
    const RunCapture r = RunCapture::Launch({"--scene", "Level1", "--frames", "40", "--data-dir",
                                             data.path().string(), "--script", script, "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("timeScale": 0)"), std::string::npos) << r.out;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    auto pixel = [&](int x, int y) {
        const unsigned char* p =
            pixels + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The Resume button, 40 reference pixels above the centre: the panels' yellow, darkened by the
    // keyboard's highlight, which it takes as the panel comes up.
    const auto resume = pixel(w / 2, h / 2 - 40 * h / 720);
    EXPECT_GT(resume[0], 120);
    EXPECT_LT(resume[0], 175);
    EXPECT_GT(resume[1], 95);
    EXPECT_LT(resume[2], 60);
    // Where the touch layout's move stick would sit, bottom left, nothing is drawn in its grey.
    const auto stick = pixel(180 * w / 1280, h - 180 * h / 720);
    EXPECT_FALSE(std::abs(stick[0] - stick[1]) < 12 && std::abs(stick[1] - stick[2]) < 12 && stick[0] > 150)
        << stick[0] << "," << stick[1] << "," << stick[2];
    stbi_image_free(pixels);
}
