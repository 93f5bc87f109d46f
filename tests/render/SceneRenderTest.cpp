#include <set>

#include "WindowFixture.h"
#include "content/demo/DemoScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"

namespace {
class SceneRenderTest : public WindowFixture {};

TEST_F(SceneRenderTest, DemoSceneDrawsItsShapesLit) {
    DemoScene::Register();
    ASSERT_TRUE(SceneManager::LoadNow(DemoScene::kName));
    RunFrames(2);
    const FrameCapture& frame = RenderAndCapture();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    if (const char* dump = std::getenv("WEBCITY_TEST_DUMP")) {
        std::string error;
        PngWriter::Write(dump, frame, error);
    }

    std::set<uint32_t> colours;
    for (int y = 0; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4) {
            const auto p = frame.Pixel(x, y);
            colours.insert(p[0] | p[1] << 8 | p[2] << 16);
        }
    EXPECT_GT(colours.size(), 50u) << "the frame is nearly flat";

    const Camera* camera = Camera::current();
    ASSERT_NE(camera, nullptr);
    const auto red = PixelAt(frame, *camera, GameObject::Find("RedBox")->transform()->position());
    EXPECT_TRUE(Reddish(red)) << int(red[0]) << "," << int(red[1]) << "," << int(red[2]);
}
} // namespace
