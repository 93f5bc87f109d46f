#include "content/frontend/FrontEndScenes.h"

#include <memory>

#include "content/UiParts.h"
#include "content/frontend/MainMenuScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void FrontEndScenes::Register() {
    SceneManager::Register(MainMenuScene::kName, MainMenuScene::kBuildIndex, MainMenuScene::Build);
    SceneManager::Register("Weapon selection", 2, [](Scene&) { BuildTitled("Weapon selection"); });
    SceneManager::Register("Weapon selection 1", 3, [](Scene&) { BuildTitled("Weapon selection"); });
    SceneManager::Register("Snow1", 4, [](Scene&) { BuildTitled("Snow1"); });
}

GameObject* FrontEndScenes::BuildTitled(const std::string& title) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 1, -10});
    camera->AddComponent<Camera>();

    GameObject* canvas = UiParts::Canvas("Canvas");
    GameObject* label = GameObject::Create("Title", canvas);
    label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {1000, 120});
    Text* text = label->AddComponent<Text>();
    text->text = title;
    text->fontSize = 64;
    text->alignment = Text::Anchor::MiddleCenter;
    return canvas;
}
