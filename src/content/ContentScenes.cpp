#include "content/ContentScenes.h"

#include "content/demo/DemoScene.h"

void ContentScenes::RegisterAll() {
    DemoScene::Register();
}
