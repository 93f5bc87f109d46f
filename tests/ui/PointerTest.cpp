/*
 * Calls EventSystem's pointer functions directly and checks what buttons, sliders and over-UI
 * queries make of them. A click needs the press and the release on the same control, and the press
 * also decides which slider a drag belongs to. State is kept per pointer id, kMouse for the mouse
 * and small numbers for fingers. No frames are run, since the calls take effect at once.
 */
#include "UiFixture.h"

namespace {

class PointerTest : public UiFixture {};

TEST_F(PointerTest, PressAndReleaseOnTheButtonClicksOnce) {
    int clicks = 0;
    MakeButton("Play", {100, 100, 200, 50}, &clicks);
    Click({150, 120}, {160, 125});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ReleaseAwayFromThePressedButtonDoesNotClick) {
    int first = 0, second = 0;
    MakeButton("A", {100, 100, 200, 50}, &first);
    MakeButton("B", {100, 300, 200, 50}, &second);
    struct Case {
        const char* what;
        Vector2 down, up;
    };
    const Case cases[] = {
        {"released on empty space", {150, 120}, {700, 600}},
        {"released on another button", {150, 120}, {150, 320}},
        {"pressed elsewhere, released on it", {700, 600}, {150, 120}},
    };
    // The counters are not reset between cases, so a stray click in one would also fail those
    // after it. A covers y 100..150 and B 300..350.
    for (const Case& c : cases) {
        Click(c.down, c.up);
        EXPECT_EQ(first, 0) << c.what;
        EXPECT_EQ(second, 0) << c.what;
    }
}

TEST_F(PointerTest, PanelInFrontTakesThePress) {
    int clicks = 0;
    MakeButton("Behind", {100, 100, 200, 50}, &clicks);
    // Covers the whole 1280 by 720 canvas and is added after the button, so it takes the press
    // although it has no click handler here.
    Image* cover = Panel("Pause", {0, 0, 1280, 720});
    Click({150, 120}, {150, 120});
    EXPECT_EQ(clicks, 0);
    cover->gameObject()->SetActive(false);
    Click({150, 120}, {150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ButtonHiddenOrNotInteractableIgnoresPointerAndScriptPress) {
    int clicks = 0;
    Button* b = MakeButton("Next", {100, 100, 200, 50}, &clicks);
    b->interactable = false;
    Click({150, 120}, {150, 120});
    // The script path obeys interactable as well. Once enabled again, SendEvent returns true and
    // the click is counted right away.
    b->gameObject()->SendEvent("Click");
    EXPECT_EQ(clicks, 0);
    b->interactable = true;
    EXPECT_TRUE(b->gameObject()->SendEvent("Click"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, HidingTheButtonWhileHeldCancelsTheClick) {
    int clicks = 0;
    Button* b = MakeButton("Yes", {100, 100, 200, 50}, &clicks);
    EventSystem::PointerDown(EventSystem::kMouse, {150, 120});
    // The button is active again when the release lands on it, so the click is prevented only if
    // hiding it drops the press.
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    EventSystem::PointerUp(EventSystem::kMouse, {150, 120});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, TwoTouchesPressTwoButtonsIndependently) {
    int left = 0, right = 0;
    MakeButton("L", {0, 0, 100, 100}, &left);
    MakeButton("R", {1180, 0, 100, 100}, &right);
    EventSystem::PointerDown(0, {50, 50});
    EventSystem::PointerDown(1, {1230, 50});
    // Releasing finger 0 clicks L while finger 1 still holds R, whose count stays 0 until its own
    // release.
    EventSystem::PointerUp(0, {50, 50});
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    EventSystem::PointerUp(1, {1230, 50});
    EXPECT_EQ(right, 1);
}

TEST_F(PointerTest, SliderFollowsTheDragAndReportsChanges) {
    GameObject* go = Element("Volume", nullptr, {100, 100, 400, 20});
    go->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The value is the pointer's x as a share of the slider's 100..500: (200 - 100) / 400 = 0.25
    // and (400 - 100) / 400 = 0.75. x 900 would give 2 and is clamped to 1.
    EventSystem::PointerDown(EventSystem::kMouse, {200, 110});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EventSystem::PointerMove(EventSystem::kMouse, {400, 300}); // off the control, still dragging
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EventSystem::PointerMove(EventSystem::kMouse, {900, 110});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EventSystem::PointerUp(EventSystem::kMouse, {900, 110});
    EventSystem::PointerMove(EventSystem::kMouse, {100, 110}); // released: no more drag
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(PointerTest, SliderClampsAndRoundsWrittenValues) {
    auto* slider = Element("Count", nullptr, {0, 0, 100, 10})->AddComponent<Slider>();
    slider->minValue = 1;
    slider->maxValue = 5;
    slider->wholeNumbers = true;
    int changes = 0;
    slider->onValueChanged.AddListener([&](float) { ++changes; });
    // Values are rounded, kept within 1..5 and reported only on a change: 3.4 to 3, 99 to 5 and -4
    // to 1 make three reports.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->SetValue(3.2f); // rounds to the same value: no change reported
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    slider->SetValue(-4);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(changes, 3);
}

TEST_F(PointerTest, PointerOverUiFollowsActivePanels) {
    Image* panel = Panel("Dialogue", {400, 0, 480, 200});
    auto* label = GameObject::Create("Label", panel->gameObject())->AddComponent<Text>();
    (void)label;
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "no pointer yet";
    EventSystem::PointerMove(EventSystem::kMouse, {500, 100});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EventSystem::PointerMove(EventSystem::kMouse, {100, 600});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    EventSystem::PointerMove(EventSystem::kMouse, {500, 100});
    // No pointer event follows: the answer must change with the panel's state while the pointer
    // stays at (500, 100).
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    panel->gameObject()->SetActive(true);
    panel->raycastTarget = false;
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "a graphic that lets the pointer through";
}

TEST_F(PointerTest, TouchCountsAsOverUiOnlyWhileDown) {
    Panel("Stick", {0, 0, 300, 300});
    EventSystem::PointerDown(3, {100, 100});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_TRUE(EventSystem::IsPointerOverUI(3));
    EventSystem::PointerUp(3, {100, 100});
    // Unlike the mouse, which counts as over the UI without being pressed, a lifted finger no
    // longer counts.
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

} // namespace
