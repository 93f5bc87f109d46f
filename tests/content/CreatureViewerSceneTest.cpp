/*
 * Loads the creature viewer scene and drives it with fed key, pointer and click events, then reads
 * the outcome from the active scene, the selected control and the demo's own state. The first
 * fixture only registers the scenes, so its tests load the viewer themselves; the second loads it
 * in its set-up and adds the immediate GUI. Input takes effect only when frames run, so the tests
 * feed an event, step, then look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "adversaries/SingleDemo.h"
#include "content/ContentScenes.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"

class CreatureViewerSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Must come before any load, since the tests ask for the viewer by build index or by name.
        ContentScenes::RegisterAll();
    }
};

// The in-level debug key "5" loads build index 5: the viewer, with the panel on mission 7's zombie.
TEST_F(CreatureViewerSceneTest, BuildIndexFiveIsTheViewerOfTheZombie) {
    ASSERT_TRUE(SceneManager::LoadNow(5));
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "CreatureViewer");
    auto* demo = GameObject::Find("CreatureViewer")->GetComponent<SingleDemo>();
    ASSERT_NE(demo, nullptr);
    GameObject* zombie = GameObject::Find("ZombieHulk");
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(demo->T.get(), zombie->transform());
    EXPECT_EQ(demo->anim.get(), zombie->GetComponent<Animation>());
    EXPECT_EQ(demo->Mat.size(), 2u);
    // A second of running gives the creature time to drop, so the height check is not just reading
    // its starting position.
    RunSeconds(1);
    EXPECT_NEAR(zombie->transform()->position().y, 0, 1e-4f) << "the turntable holds the creature up";
}

TEST_F(CreatureViewerSceneTest, TheMenuButtonAndTheKeyZeroGoBackToTheMenu) {
    // Pass 0 clicks the button and pass 1 presses the key; each reloads the viewer because the
    // pass before ended in the menu.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(SceneManager::LoadNow("CreatureViewer"));
        RunFrames(1);
        if (way == 0)
            ASSERT_TRUE(GameObject::Find("Back")->SendEvent("Click"));
        else
            Input::Feed::KeyDown(KeyCode::Alpha0);
        RunFrames(2);
        // Runs in both passes, so the key is not left held once the loop ends.
        Input::Feed::KeyUp(KeyCode::Alpha0);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    }
}

// Every button of the panel is reached from the arrow keys (the d-pad is the same keys) and pressed
// with Return (or the pad's A), starting on the first one; a mouse click still acts once.
class CreatureViewerKeysTest : public CreatureViewerSceneTest {
protected:
    void SetUp() override {
        CreatureViewerSceneTest::SetUp();
        ImmediateGui::InitHeadless();
        ASSERT_TRUE(SceneManager::LoadNow("CreatureViewer"));
        Frame();
        demo = GameObject::Find("CreatureViewer")->GetComponent<SingleDemo>();
        animation = demo->anim.get();
    }
    void Frame() {
        RunFrames(1);
        ImmediateGui::Frame();
    }
    // Steps once with the key down and once after its release, so tapping the same key again
    // counts as a new press, as in the six left arrows in a row below.
    void Tap(KeyCode key) {
        Input::Feed::KeyDown(key);
        Frame();
        Input::Feed::KeyUp(key);
        Frame();
    }
    static std::string Selected() {
        Selectable* s = EventSystem::currentSelected();
        return s ? s->gameObject()->name : "";
    }

    // Both point into the scene loaded by the set-up and are not owned here, so a test that loads
    // another scene must not go on using them.
    SingleDemo* demo = nullptr;
    Animation* animation = nullptr;
};

TEST_F(CreatureViewerKeysTest, ArrowsWalkTheWholePanelAndReturnPressesWhatIsLit) {
    EXPECT_EQ(Selected(), "Spin focus");
    struct Step {
        KeyCode key;
        const char* lit;
        const char* clipAfterReturn; // null: the step only moves
    };
    // The order matters: each step starts from the control the previous one left lit.
    const Step steps[] = {
        {KeyCode::DownArrow, "Change Mat focus", nullptr},
        {KeyCode::UpArrow, "Spin focus", nullptr},
        {KeyCode::RightArrow, "idle focus", nullptr},
        {KeyCode::RightArrow, "walk focus", "walk"},
        {KeyCode::RightArrow, "run focus", "run"},
        {KeyCode::RightArrow, "hit01 focus", "hit"},
        {KeyCode::RightArrow, "Activate focus", "activate"},
        {KeyCode::RightArrow, "attack01 focus", "attack01"},
        {KeyCode::DownArrow, "attack02 focus", "attack02"},
        {KeyCode::UpArrow, "attack01 focus", nullptr},
        {KeyCode::RightArrow, "die01 focus", "die"},
        {KeyCode::LeftArrow, "attack01 focus", nullptr},
        {KeyCode::LeftArrow, "Activate focus", nullptr},
        {KeyCode::LeftArrow, "hit01 focus", nullptr},
        {KeyCode::LeftArrow, "run focus", nullptr},
        {KeyCode::LeftArrow, "walk focus", nullptr},
        {KeyCode::LeftArrow, "idle focus", "idle"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.lit);
        Tap(s.key);
        EXPECT_EQ(Selected(), s.lit);
        if (!s.clipAfterReturn) continue;
        Tap(KeyCode::Return);
        EXPECT_EQ(animation->currentClip(), s.clipAfterReturn);
    }

    // The walk ended on idle, so one step left is back on the spin button.
    Tap(KeyCode::LeftArrow);
    Tap(KeyCode::Return);
    EXPECT_TRUE(demo->spinning());
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::Return);
    EXPECT_EQ(demo->curmat, 1);
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "Back");
}

TEST_F(CreatureViewerKeysTest, AMouseClickOnAButtonActsOnce) {
    const Vector2 spin{70, static_cast<float>(Screen::height()) - 40};
    EventSystem::PointerMove(EventSystem::kMouse, spin);
    Frame();
    EventSystem::PointerDown(EventSystem::kMouse, spin);
    Frame();
    EventSystem::PointerUp(EventSystem::kMouse, spin);
    Frame();
    // One more frame lets a late second press show itself; spinning toggles, so two presses would
    // read as stopped.
    Frame();
    EXPECT_TRUE(demo->spinning()) << "a second press would have stopped it again";
}
