/*
 * Runs the windowed runner from its options to its exit status and judges it from outside: by the
 * status, the screenshot, the hooks called and whether the window is closed again. The runner
 * opens its own window, so the fixture only makes sure of an X server, registers the demo scene
 * and provides a scratch directory for the pictures.
 */
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "EngineFixture.h"
#include "XvfbServer.h"
#include "app/WindowedRunner.h"
#include "content/demo/DemoScene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Window.h"

namespace {
class WindowedRunnerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!XvfbServer::Available()) GTEST_SKIP() << XvfbServer::reason();
        DemoScene::Register();
        // The process ID keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("webcity_runner_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(WindowedRunnerTest, RunsTheFramesAskedAndWritesTheLastOneAsPng) {
    WindowOptions options;
    options.scene = DemoScene::kName;
    options.width = 640;
    options.height = 360;
    options.frames = 3;
    options.screenshotPath = (dir / "shot.png").string();
    ASSERT_EQ(WindowedRunner::Run(options), 0);
    EXPECT_FALSE(Window::isOpen());

    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb return four bytes a pixel whatever the file holds, which the loop
    // below relies on for its stride.
    unsigned char* pixels = stbi_load(options.screenshotPath.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    bool varied = false;
    // Starts at the second pixel and stops at the first whose red, green or blue differs from the
    // first pixel's, so a picture of one flat colour fails.
    for (int i = 4; i < w * h * 4 && !varied; i += 4)
        varied = pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2];
    EXPECT_TRUE(varied);
    stbi_image_free(pixels);
}

TEST_F(WindowedRunnerTest, SessionHooksStartFollowAndEndTheRun) {
    // Neither a scene nor a frame count is set: the begin hook loads the scene and the finished
    // hook ends the run.
    WindowOptions options;
    options.screenshotPath = (dir / "ended.png").string();
    int begun = 0, frames = 0;
    options.begin = [&] {
        ++begun;
        ASSERT_TRUE(SceneManager::LoadNow(DemoScene::kName));
    };
    options.afterFrame = [&] { ++frames; };
    // The count must stand at exactly 4 afterwards, so the run has to stop as soon as this turns
    // true, with no further frame.
    options.finished = [&] { return frames == 4; };
    EXPECT_EQ(WindowedRunner::Run(options), 0);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(std::filesystem::exists(options.screenshotPath))
        << "an open-ended run still leaves its last frame";

    // An exception from the begin hook must not escape Run; it becomes status 2, the same as for
    // an unknown scene.
    options.begin = [] { throw std::runtime_error("script.json: line 3: expected a key name"); };
    EXPECT_EQ(WindowedRunner::Run(options), 2);
}

TEST_F(WindowedRunnerTest, FailuresExitWithAStatusAndLeaveNoFile) {
    struct Case {
        const char* scene;
        std::string screenshot;
        int status;
    };
    // The second case names a directory that is never created, so the scene loads but its picture
    // cannot be written, which gives status 1 instead of 2.
    const Case cases[] = {
        {"NoSuchScene", (dir / "none.png").string(), 2},
        {DemoScene::kName, (dir / "missing" / "shot.png").string(), 1},
    };
    for (const Case& c : cases) {
        WindowOptions options;
        options.scene = c.scene;
        options.frames = 1;
        options.screenshotPath = c.screenshot;
        EXPECT_EQ(WindowedRunner::Run(options), c.status) << c.scene;
        EXPECT_FALSE(std::filesystem::exists(c.screenshot));
        EXPECT_FALSE(Window::isOpen());
    }
}
} // namespace
