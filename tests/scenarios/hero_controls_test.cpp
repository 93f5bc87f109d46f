#include "EngineFixture.h"
#include "camera/CameraOrbit.h"
#include "content/ContentScenes.h"
#include "content/level1/Level1Scene.h"
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenControls.h"

// The gameplay scene's controls, with and without the touch layout: the sprint button starts the
// stamina sprint through the hero's handler, the stick walks him, the climb button shows only in
// front of a high wall.
class HeroControlsScenario : public EngineFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::SetInt(OnScreenControls::kPrefsKey, GetParam() ? 1 : 0);
        ContentScenes::RegisterAll();
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        heroObject = GameObject::FindWithTag("Player");
        hero = heroObject->GetComponent<HeroCtrl>();
        RunFrames(2);
    }

    GameObject* heroObject = nullptr;
    HeroCtrl* hero = nullptr;
};

// On a desktop the touch layout stays hidden until a finger touches the screen.
TEST_P(HeroControlsScenario, SprintButtonStartsTheStaminaSprint) {
    EXPECT_EQ(GameObject::Find("OnScreenControls") != nullptr, GetParam());
    if (!GetParam()) {
        RunSeconds(1);
        EXPECT_EQ(GameObject::Find("SprintButton"), nullptr);
        Input::Feed::Touch(1, TouchPhase::Began, 900, 400);
        Input::Feed::Touch(1, TouchPhase::Ended, 900, 400);
        RunFrames(1);
        EXPECT_NE(GameObject::Find("OnScreenControls"), nullptr);
    }
    GameObject* button = GameObject::Find("SprintButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->SendEvent("Click"));
    RunSeconds(1);
    EXPECT_TRUE(heroObject->GetComponent<Animator>()->GetBool("Sprinting"));
    EXPECT_LT(hero->stamina->fillAmount(), 0.9f);
    EXPECT_EQ(GameObject::Find("stamina"), hero->stamina->gameObject());
    EXPECT_EQ(GameObject::Find("Healthbar"), hero->Healthbar->gameObject());
}

TEST_P(HeroControlsScenario, ClimbButtonShowsInFrontOfAHighWall) {
    EXPECT_FALSE(hero->climbButton->activeSelf());
    GameObject* wall = GameObject::Find("HighWall1");
    ASSERT_NE(wall, nullptr);
    const Vector3 w = wall->transform()->position();
    // The park's walkers must not stand in the approach: one in the way shows the button for
    // himself and shoulders the hero off his line.
    for (GameObject* person : GameObject::FindGameObjectsWithTag("Human"))
        if (Vector3::Distance(person->transform()->position(), w) < 6) person->SetActive(false);
    heroObject->transform()->SetPosition(Vector3(w.x, 0.12f, w.z - 1.2f));
    Input::Feed::SetAxisSource("test", "Vertical", 1);
    RunSeconds(0.5);
    EXPECT_TRUE(hero->climbButton->activeSelf());
    Input::Feed::SetAxisSource("test", "Vertical", 0);
    RunFrames(2);
    EXPECT_FALSE(hero->climbButton->activeSelf());
}

// The stick is part of the touch layout only.
class HeroTouchScenario : public HeroControlsScenario {};

TEST_P(HeroTouchScenario, StickWalksTheHero) {
    const float z = heroObject->transform()->position().z;
    Input::Feed::Touch(1, TouchPhase::Began, 180, 180);
    RunFrames(1);
    Input::Feed::Touch(1, TouchPhase::Moved, 180, 300);
    RunSeconds(1);
    EXPECT_GT(hero->v, 0.9f);
    EXPECT_GT(heroObject->transform()->position().z, z + 2);
}

// Unset, the choice follows the layout; the player's setting overrides it either way.
TEST_P(HeroControlsScenario, CameraFollowsForKeyboardOrbitsForTouchUnlessChosen) {
    auto orbiting = [] {
        GameObject* rig = GameObject::FindWithTag("MainCamera");
        EXPECT_NE(rig->GetComponent<FollowCamera>()->enabled(), rig->GetComponent<CameraOrbit>()->enabled());
        return rig->GetComponent<CameraOrbit>()->enabled();
    };
    EXPECT_EQ(orbiting(), GetParam());
    for (int choice : {0, 1}) {
        PlayerPrefs::SetInt(Level1Scene::kCameraKey, choice);
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        EXPECT_EQ(orbiting(), choice == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HeroControlsScenario, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Touch" : "KeyboardAndMouse"; });
INSTANTIATE_TEST_SUITE_P(Layouts, HeroTouchScenario, ::testing::Values(true),
                         [](const auto&) { return "Touch"; });
