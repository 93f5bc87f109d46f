/*
 * Registers the content scenes, then loads each listed one twice, by build index and by name, so
 * that both routes are shown to reach the same scene. The camera and title checks run on the scene
 * loaded by name.
 */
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
        const char* title;
    };
    ContentScenes::RegisterAll();
    for (const Case c : {Case{"MainMenu", 0, "GameTitle"}, Case{"Weapon selection", 2, "Title"},
                         Case{"Weapon selection 1", 3, "Title"}, Case{"Snow1", 4, "Title"},
                         Case{"CreatureViewer", 5, "Hint"}, Case{"Colour selection", 7, "Title"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SceneManager::LoadNow(c.buildIndex));
        EXPECT_EQ(SceneManager::GetActiveScene().name(), c.name);
        ASSERT_TRUE(SceneManager::LoadNow(c.name));
        // The asserts on the lookups end the whole test at the first missing object, so later
        // scenes go unchecked; the trace names the scene that failed.
        GameObject* camera = GameObject::FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        EXPECT_NE(camera->GetComponent<Camera>(), nullptr);
        GameObject* title = GameObject::Find(c.title);
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->GetComponentInChildren<Text>()->text.empty());
    }
}
