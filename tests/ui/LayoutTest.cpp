/*
 * Checks how UI rectangles follow anchors, parents and screen size, how hits pick the front
 * canvas, and how an image's fill is limited. Rects count from the bottom left. The tests read
 * them right after a change without running a frame, so layout has to be current whenever it is
 * asked for.
 */
#include "UiFixture.h"

namespace {

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsFollowTheScreenSize) {
    // A bar anchored to the top-right corner and a panel stretched over the bottom half.
    GameObject* bar = Element("Health", nullptr, {});
    auto* barRt = bar->GetComponent<RectTransform>();
    // The bar's top-right corner sits 20 in from the screen's: 1280 - 20 - 300 = 960 and 720 - 20
    // - 40 = 660.
    barRt->Place({1, 1}, {-20, -20}, {300, 40});
    GameObject* half = Element("Bottom", nullptr, {});
    auto* halfRt = half->GetComponent<RectTransform>();
    halfRt->anchorMin = {0, 0};
    halfRt->anchorMax = {1, 0.5f};
    halfRt->pivot = {0.5f, 0.5f};
    // Size is added to the anchored span: 1280 - 40 = 1240 wide, centred so that 20 stays free on
    // each side, and half of 720 high.
    halfRt->sizeDelta = {-40, 0};

    struct Case {
        int w, h;
        float scale;
        Rect bar, bottom; // screen pixels
    };
    const Case cases[] = {
        {1280, 720, 1.0f, {960, 660, 300, 40}, {20, 0, 1240, 360}},
        // Twice the reference in both directions: everything doubles.
        {2560, 1440, 2.0f, {1920, 1320, 600, 80}, {40, 0, 2480, 720}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.w;
        EXPECT_EQ(barRt->screenRect(), c.bar) << c.w;
        EXPECT_EQ(halfRt->screenRect(), c.bottom) << c.w;
    }
}

TEST_F(LayoutTest, WiderScreenKeepsCanvasHeightWhenMatchingHeight) {
    // At 1 only the height counts, 720 / 720 = 1, and the canvas grows wider instead. At 0 the
    // width decides: 1920 / 1280 = 1.5.
    canvas->matchWidthOrHeight = 1;
    Screen::SetSize(1920, 720);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->rect(), Rect(0, 0, 1920, 720));
    canvas->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
}

TEST_F(LayoutTest, ChildrenNestInsideTheirParentsRect) {
    GameObject* panel = Element("Panel", nullptr, {100, 100, 400, 200});
    GameObject* plain = GameObject::Create("Group", panel); // no RectTransform: skipped
    GameObject* child = GameObject::Create("Close", plain);
    auto* rt = child->AddComponent<RectTransform>();
    rt->Place({1, 1}, {-5, -5}, {30, 30});
    // The panel ends at (500, 300); 5 in and 30 back gives (465, 265). The local rect is negative
    // because it is measured from the top-right pivot.
    EXPECT_EQ(rt->canvasRect(), Rect(465, 265, 30, 30));
    EXPECT_EQ(rt->rect(), Rect(-30, -30, 30, 30));

    Screen::SetSize(640, 360);
    EXPECT_EQ(rt->screenRect(), Rect(232.5f, 132.5f, 15, 15));
    // Hit testing uses the scaled rect too.
    child->AddComponent<Image>();
    EXPECT_TRUE(EventSystem::Raycast({240, 140}));
    // This point is inside the unscaled rect, so a hit would mean the scale of 0.5 was left out.
    EXPECT_FALSE(EventSystem::Raycast({470, 270}));
}

TEST_F(LayoutTest, HigherSortingOrderCanvasIsInFront) {
    Image* back = Panel("Back", {0, 0, 200, 200});
    GameObject* topObject = GameObject::Create("Overlay");
    topObject->AddComponent<RectTransform>();
    auto* top = topObject->AddComponent<Canvas>();
    top->sortingOrder = 5;
    Image* front = Panel("Front", {0, 0, 200, 200}, topObject);
    EXPECT_EQ(EventSystem::Raycast({10, 10}), front);
    // A disabled canvas must stop taking hits, which uncovers the panel behind it.
    top->SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast({10, 10}), back);
}

TEST_F(LayoutTest, FillAmountStaysWithinZeroAndOne) {
    Image* bar = Panel("Stamina", {0, 0, 100, 10});
    struct Case {
        float write, expected;
    };
    // NaN needs its own case, since comparisons with it are false and a simple range check could
    // let it through.
    const Case cases[] = {{0.4f, 0.4f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {1.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        bar->SetFillAmount(c.write);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.expected) << c.write;
    }
    // Driven by repeated sums, the bar never leaves the range.
    bar->SetFillAmount(0.1f);
    // The first step would reach 0.1 - 0.17 = -0.07 and is held at 0; later steps start from
    // there.
    for (int i = 0; i < 10; ++i)
        bar->SetFillAmount(bar->fillAmount() - 0.17f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    // Six steps from 0 would add up to 1.2, so the last is cut to 1.
    for (int i = 0; i < 6; ++i)
        bar->SetFillAmount(bar->fillAmount() + 0.2f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

} // namespace
