#include "content/frontend/FrontEndScenes.h"

#include <memory>

#include "content/UiParts.h"
#include "missions/ScoreBanking.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/ControlsScreen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
const Color MenuButtonColor{0.92f, 0.76f, 0.18f, 1};
}

void FrontEndScenes::Register() {
    SceneManager::Register("MainMenu", 0, [](Scene&) { BuildMainMenu(); });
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

void FrontEndScenes::BuildMainMenu() {
    GameObject* canvas = BuildTitled("Main menu");
    canvas->transform()->Find("Title")->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 160},
                                                                             {1000, 120});
    UiParts::ButtonWith("Play", canvas, "Play", {0.5f, 0.5f}, {0, 0}, {280, 72}, MenuButtonColor, [] {
        ScoreBanking::Bank();
        SceneManager::LoadScene("Level1");
    });
    // The controls screen is built last so that it draws over the menu.
    auto controls = std::make_shared<Ref<ControlsScreen>>();
    UiParts::ButtonWith("Controls", canvas, "Controls", {0.5f, 0.5f}, {0, -96}, {280, 72}, MenuButtonColor,
                        [controls] {
                            if (*controls) (*controls)->Open();
                        });
    *controls = ControlsScreen::Build(canvas, {{"mouse 0", "Punch"},
                                               {"mouse 1", "Kick"},
                                               {"e", "Climb"},
                                               {"z", "Fly"},
                                               {"q", "Next weapon"},
                                               {"left shift", "Sprint"}});
}
