/*
 * Gathers the registration of the content layer's scenes in one call, then installs the shop
 * adverts with the ad service.
 */
#include "content/ContentScenes.h"

#include "content/HouseCards.h"
#include "content/creatures/CreatureViewerScene.h"
#include "content/demo/DemoScene.h"
#include "content/frontend/FrontEndScenes.h"
#include "content/level1/Level1Scene.h"

void ContentScenes::RegisterAll() {
    CreatureViewerScene::Register();
    DemoScene::Register();
    FrontEndScenes::Register();
    Level1Scene::Register();
    HouseCards::Install();
}
