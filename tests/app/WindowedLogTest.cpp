#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "EngineFixture.h"
#include "RunCapture.h"
#include "XvfbServer.h"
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
