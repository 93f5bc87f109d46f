/*
 * Drives EventSystem's directional selection over a small menu and checks which control ends up
 * highlighted, pressed or tinted. Calls go straight to EventSystem with no frames run between
 * them. The selection is kept there and carries over from one call to the next, so the order of
 * the moves is part of what each test checks.
 */
#include "UiFixture.h"

namespace {

// A pause menu in a column with a side button, as a gamepad player walks it.
class NavigationTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Canvas y grows upward, so Resume at y 500 is the top of the column; Side shares
        // Restart's y of 400.
        resume = MakeButton("Resume", {540, 500, 200, 50}, &resumed);
        restart = MakeButton("Restart", {540, 400, 200, 50}, &restarted);
        menu = MakeButton("Menu", {540, 300, 200, 50}, &menus);
        side = MakeButton("Side", {900, 400, 100, 50}, &sides);
    }
    Button *resume, *restart, *menu, *side;
    int resumed = 0, restarted = 0, menus = 0, sides = 0;
};

TEST_F(NavigationTest, MovesToTheNearestControlInTheDirection) {
    struct Step {
        MoveDirection dir;
        Button* expected;
    };
    const Step steps[] = {
        {MoveDirection::Down, resume}, // the first press highlights the top control
        {MoveDirection::Down, restart}, {MoveDirection::Right, side}, {MoveDirection::Right, side},
        {MoveDirection::Left, restart}, {MoveDirection::Down, menu},  {MoveDirection::Down, menu},
        {MoveDirection::Up, restart},   {MoveDirection::Up, resume},
    };
    // Each step starts where the last one ended. Right from Side and Down from Menu find nothing
    // further that way, so the selection stays instead of wrapping round or clearing.
    for (const Step& s : steps) {
        EventSystem::Navigate(s.dir);
        EXPECT_EQ(EventSystem::currentSelected(), s.expected) << s.expected->name();
    }
    EventSystem::Submit();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(restarted + menus + sides, 0);
}

TEST_F(NavigationTest, SkipsControlsThatCannotBeReached) {
    restart->interactable = false;
    side->gameObject()->SetActive(false);
    // x 500..800 and y 280..370 enclose Menu's 540..740 by 300..350. With Restart disabled and
    // Side inactive, no control is left to move to.
    Panel("Cover", {500, 280, 300, 90}); // in front of Menu
    EventSystem::Navigate(MoveDirection::Down);
    ASSERT_EQ(EventSystem::currentSelected(), resume);
    EventSystem::Navigate(MoveDirection::Down);
    EXPECT_EQ(EventSystem::currentSelected(), resume) << "nothing reachable below";

    // The highlighted control going away drops the highlight; the next press starts over.
    resume->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::currentSelected(), nullptr);
    EventSystem::Submit();
    EXPECT_EQ(resumed, 0);
}

TEST_F(NavigationTest, SelectedSliderTakesSidewaysKeys) {
    GameObject* go = Element("Music", nullptr, {540, 200, 200, 20});
    go->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    slider->SetValue(0.5f);
    EventSystem::SetSelected(slider);
    // Right and Left change the value by 0.1 instead of moving the selection: 0.5 to 0.6, then 0.5
    // and 0.4. Up still navigates, to Menu just above.
    EventSystem::Navigate(MoveDirection::Right);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    EventSystem::Navigate(MoveDirection::Left);
    EventSystem::Navigate(MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    EventSystem::Navigate(MoveDirection::Up);
    EXPECT_EQ(EventSystem::currentSelected(), menu);
}

TEST_F(NavigationTest, StateColoursShowHighlightAndPress) {
    Graphic* g = resume->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    // The tint is read only after RefreshTints has run for the new state.
    EventSystem::RefreshTints();
    EXPECT_EQ(g->tint(), resume->colors.normalColor);
    EventSystem::Navigate(MoveDirection::Down);
    EventSystem::RefreshTints();
    EXPECT_EQ(g->tint(), resume->colors.selectedColor);
    EventSystem::PointerDown(EventSystem::kMouse, {600, 520});
    EventSystem::RefreshTints();
    EXPECT_EQ(g->tint(), resume->colors.pressedColor);
    EXPECT_EQ(EventSystem::currentSelected(), nullptr) << "the pointer ends keyboard highlighting";
    EventSystem::PointerUp(EventSystem::kMouse, {600, 520});
    resume->interactable = false;
    EventSystem::RefreshTints();
    EXPECT_EQ(g->tint(), resume->colors.disabledColor);
}

} // namespace
