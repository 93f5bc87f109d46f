/*
 * Registers the front-end scenes in one call, passing the main menu's name, build index and
 * builder to SceneManager directly and leaving the others to their own Register.
 */
#include "content/frontend/FrontEndScenes.h"

#include "content/frontend/ColourScene.h"
#include "content/frontend/MainMenuScene.h"
#include "content/frontend/ShopScene.h"
#include "content/frontend/Snow1Scene.h"
#include "platform/core/SceneManager.h"

void FrontEndScenes::Register() {
    SceneManager::Register(MainMenuScene::kName, MainMenuScene::kBuildIndex, MainMenuScene::Build);
    ShopScene::Register();
    Snow1Scene::Register();
    ColourScene::Register();
}
