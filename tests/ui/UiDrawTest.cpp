#include <epoxy/gl.h>

#include "DisplayFixture.h"
#include "platform/ui/UiOverlay.h"

namespace {

class UiDrawTest : public DisplayFixture {
protected:
    static int Channel(uint32_t rgba, int i) { return static_cast<int>((rgba >> (8 * i)) & 0xFF); }
};

TEST_F(UiDrawTest, CanvasDrawsPanelsFillsAndText) {
    std::string error;
    ASSERT_TRUE(UiOverlay::Init(window, gl, error)) << error;
    Image* panel = Panel("Panel", {0, 0, 640, 720});
    panel->color = Color::red();
    Image* bar = Panel("Bar", {700, 100, 400, 50});
    bar->color = Color::green();
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(0.5f);
    auto* label = Element("Label", nullptr, {700, 400, 400, 100})->AddComponent<Text>();
    label->text = "MISSION";
    label->fontSize = 60;
    label->alignment = Text::Anchor::MiddleCenter;
    RunFrames(1);

    UiOverlay::Draw(1280, 720);
    glFinish();
    EXPECT_EQ(PixelAt(100, 100), Color::red().ToRGBA32());
    EXPECT_EQ(PixelAt(750, 125), Color::green().ToRGBA32()) << "filled half";
    EXPECT_EQ(PixelAt(1050, 125), Color::black().ToRGBA32()) << "empty half";
    int lit = 0;
    for (int x = 700; x < 1100; x += 2)
        lit += Channel(PixelAt(x, 450), 0) > 128;
    EXPECT_GT(lit, 20) << "glyphs cross the text's middle row";
    UiOverlay::Shutdown();
}

} // namespace
