/*
 * Starts the built program through a shell, once per table row, and checks its exit status and a
 * fragment of each output stream. WEBCITY_EXE names the program, and without it the test is
 * skipped. The streams go to files in a temp folder that also serves as the data folder, and they
 * are read back once the process has ended.
 */
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "RunCapture.h"

namespace {
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

// The built program as outside tools see it, with the game's own scenes.
TEST(ExecutableTest, ExitStatusAndMessages) {
    const char* exe = std::getenv("WEBCITY_EXE");
    if (!exe) GTEST_SKIP() << "WEBCITY_EXE is not set (ctest sets it)";
    TempFolder tmp;
    struct Case {
        std::string args;
        int status;
        std::string inErr;
        std::string inOut;
    };
    const Case cases[] = {
        {"--headless --scene NoSuchScene", 2, "webcity: no scene named \"NoSuchScene\"", ""},
        {"--headless --frames lots", 2, "webcity: --frames: expected a whole number, 0 or more, not \"lots\"",
         ""},
        {"--headless --no-such-option", 2, "--no-such-option", ""},
        {"--help", 0, "", "--trace"},
        {"--headless --frames 100", 0, "",
         "{\"summary\": {\"scene\": \"MainMenu\", \"level\": 0, \"score\": 0, \"timeScale\": 1, \"frames\": "
         "100, "
         "\"outcome\": \"none\"}}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto out = tmp.path() / "out", err = tmp.path() / "err";
        // Paths stand in single quotes so that spaces survive the shell; the row's arguments stay
        // unquoted so that it splits them into words.
        const std::string cmd = std::string("'") + exe + "' " + c.args + " --data-dir '" +
                                tmp.path().string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
        // std::system gives a wait status, so the exit code has to be unpacked with WEXITSTATUS,
        // which is valid only after a normal exit.
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
        const std::string errText = Slurp(err);
        EXPECT_NE(errText.find(c.inErr), std::string::npos) << errText;
        EXPECT_NE(Slurp(out).find(c.inOut), std::string::npos);
        if (c.status == 2) {
            EXPECT_EQ(std::count(errText.begin(), errText.end(), '\n'), 1) << errText;
        }
    }
}
