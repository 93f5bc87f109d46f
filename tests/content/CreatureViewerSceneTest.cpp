#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "adversaries/SingleDemo.h"
#include "content/ContentScenes.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

class CreatureViewerSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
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
    RunSeconds(1);
    EXPECT_NEAR(zombie->transform()->position().y, 0, 1e-4f) << "the turntable holds the creature up";
}

TEST_F(CreatureViewerSceneTest, TheMenuButtonAndTheKeyZeroGoBackToTheMenu) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(SceneManager::LoadNow("CreatureViewer"));
        RunFrames(1);
        if (way == 0)
            ASSERT_TRUE(GameObject::Find("Back")->SendEvent("Click"));
        else
            Input::Feed::KeyDown(KeyCode::Alpha0);
        RunFrames(2);
        Input::Feed::KeyUp(KeyCode::Alpha0);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    }
}
