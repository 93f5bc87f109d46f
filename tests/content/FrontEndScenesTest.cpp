#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

class FrontEndScenesTest : public EngineFixture {};

// Every scene the in-level buttons and the debug keys load exists at its build index.
TEST_F(FrontEndScenesTest, EachLoadsByNameAndBuildIndexWithACameraAndItsTitle) {
    struct Case {
        const char* name;
        int buildIndex;
    };
    ContentScenes::RegisterAll();
    for (const Case c : {Case{"Weapon selection", 2}, Case{"Weapon selection 1", 3}, Case{"Snow1", 4}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SceneManager::LoadNow(c.buildIndex));
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.name);
        ASSERT_TRUE(SceneManager::LoadNow(c.name));
        GameObject* camera = GameObject::FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        EXPECT_NE(camera->GetComponent<Camera>(), nullptr);
        EXPECT_FALSE(GameObject::Find("Title")->GetComponent<Text>()->text.empty());
    }
}
