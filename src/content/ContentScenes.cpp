#include "content/ContentScenes.h"

#include "content/demo/DemoScene.h"
#include "content/frontend/FrontEndScenes.h"

void ContentScenes::RegisterAll() {
    DemoScene::Register();
    FrontEndScenes::Register();
}
