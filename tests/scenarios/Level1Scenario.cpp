/*
 * Scenes are registered before one is loaded by name; each failed assertion ends SetUp early, so
 * derived fixtures check HasFatalFailure.
 */
#include "Level1Scenario.h"

#include <gtest/gtest.h>

#include "content/ContentScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

void Level1Scenario::SetUp() {
    EngineFixture::SetUp();
    ContentScenes::RegisterAll();
    ASSERT_TRUE(SceneManager::LoadNow("Level1"));
    heroObject = GameObject::FindWithTag("Player");
    ASSERT_NE(heroObject, nullptr);
}
