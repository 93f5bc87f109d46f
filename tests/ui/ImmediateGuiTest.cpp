/*
 * Drives immediate-mode buttons and the developer overlay without a display: the tests move the
 * event system's pointer, run a GUI pass and look at click counters or at whether the pointer is
 * over UI. Input takes effect only in a pass, so each pointer step is followed by one.
 */
#include "platform/ui/ImmediateGui.h"
#include "UiFixture.h"
#include "platform/ui/DevOverlay.h"
#include "platform/ui/GUI.h"

namespace {

// A viewer panel's row of immediate buttons.
class ClipButtons : public Behaviour {
public:
    void OnGUI() override {
        if (GUI::Button({10, 10, 100, 30}, "Walk")) ++walk;
        // Identity cannot come from the label alone, or a click on one button would count for
        // both.
        if (GUI::Button({120, 10, 100, 30}, "Walk")) ++run; // same label, its own control
        GUI::Label({10, 50, 200, 20}, "Clips");
    }
    int walk = 0, run = 0;
};

class ImmediateGuiTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ImmediateGui::InitHeadless();
        buttons = GameObject::Create("Viewer")->AddComponent<ClipButtons>();
        RunFrames(1);
    }
    // GUI rects are top-left based; the event system's pointer is bottom-left based.
    static Vector2 FromTopLeft(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }
    void Pass() { ImmediateGui::Frame(); }

    ClipButtons* buttons = nullptr;
};

TEST_F(ImmediateGuiTest, PressAndReleaseOnAnImmediateButtonReportsOnePress) {
    EventSystem::PointerMove(EventSystem::kMouse, FromTopLeft(50, 25));
    Pass();
    EventSystem::PointerDown(EventSystem::kMouse, FromTopLeft(50, 25));
    Pass();
    EventSystem::PointerUp(EventSystem::kMouse, FromTopLeft(50, 25));
    Pass();
    // An extra pass with nothing new shows that the click is reported once, not repeated.
    Pass();
    EXPECT_EQ(buttons->walk, 1);
    EXPECT_EQ(buttons->run, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "hovering an immediate button counts as over the UI";

    // Pressed on the first, released on the second: neither fires.
    EventSystem::PointerDown(EventSystem::kMouse, FromTopLeft(50, 25));
    Pass();
    // x 150 lies on the second button, which spans 120 to 220. The counters keep their values from
    // the first click.
    EventSystem::PointerMove(EventSystem::kMouse, FromTopLeft(150, 25));
    EventSystem::PointerUp(EventSystem::kMouse, FromTopLeft(150, 25));
    Pass();
    EXPECT_EQ(buttons->walk, 1);
    EXPECT_EQ(buttons->run, 0);
}

TEST_F(ImmediateGuiTest, CallsOutsideThePassDoNothing) {
    // Outside a pass a button reports no click, and a label only has to return quietly.
    EXPECT_FALSE(GUI::Button({0, 0, 10, 10}, "x"));
    GUI::Label({0, 0, 10, 10}, "x");
}

TEST_F(ImmediateGuiTest, OverlayShowsAndTakesThePointer) {
    // A point clear of both buttons and the overlay gives the baseline for the checks below.
    EventSystem::PointerMove(EventSystem::kMouse, FromTopLeft(600, 600));
    Pass();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    DevOverlay::SetVisible(true);
    DevOverlay::Inspect(buttons->gameObject());
    EventSystem::PointerMove(EventSystem::kMouse, FromTopLeft(200, 300));
    Pass(); // the window appears; hovering is known from the next pass on
    Pass();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    DevOverlay::Toggle();
    Pass();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

} // namespace
