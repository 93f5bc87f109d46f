/*
 * Lets the player pick a suit colour while seeing the hero from both sides. CarSelection on the
 * picker object holds the palette and both figures, and the buttons reach it by handler name
 * through FrontEndUi::Send instead of by direct calls. The style buttons go to a separate
 * DataHandler object. Both targets are created before the canvas, since the button handlers take
 * references to them.
 */
#include "content/frontend/ColourScene.h"

#include <string>

#include "content/UiParts.h"
#include "content/frontend/FrontEndUi.h"
#include "content/frontend/Snow1Scene.h"
#include "frontend/CarSelection.h"
#include "frontend/DataHandler.h"
#include "frontend/PanelFocus.h"
#include "missions/LevelLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"

void ColourScene::Register() {
    SceneManager::Register(kName, kBuildIndex, Build);
}

void ColourScene::Build(Scene&) {
    FrontEndUi::Stage({0, 1.5f, -4.4f}, {0, 1.0f, 0});
    FrontEndUi::Ground(Color{0.26f, 0.27f, 0.32f, 1});
    FrontEndUi::Sounds();
    // The camera is on the negative z side, so a yaw of 180 shows the face and the second figure's
    // yaw of 0 shows the back.
    GameObject* front = FrontEndUi::HeroFigure({-0.8f, 0, 0}, 180);
    front->name = "FrontView";
    GameObject* back = FrontEndUi::HeroFigure({0.8f, 0, 0}, 0);
    back->name = "BackView";

    GameObject* picker = GameObject::Create("ColourPicker");
    auto* selection = picker->AddComponent<CarSelection>();
    selection->arry1 = {Color{0.80f, 0.10f, 0.12f, 1}, Color{0.12f, 0.30f, 0.80f, 1},
                        Color{0.10f, 0.10f, 0.12f, 1}, Color{0.15f, 0.60f, 0.25f, 1},
                        Color{0.88f, 0.70f, 0.18f, 1}};
    // Both figures go to the same component, so that a colour step can reach the front and the
    // back view alike.
    selection->truck = front;
    selection->truck1 = back;
    GameObject* holder = GameObject::Create("DataHandler");
    holder->AddComponent<DataHandler>();
    // Sits on the same object as CarSelection, which gives the colour steps, the play button and
    // "Quit" one common target.
    picker->AddComponent<LevelLoad>();

    GameObject* canvas = UiParts::Canvas("Canvas");
    FrontEndUi::TextAt("Title", canvas, "Choose your suit", 52, {0.5f, 1}, {0, -24}, {800, 70});
    // The two figures are one suit from the front and from the back; unnamed they read as two.
    FrontEndUi::TextAt("FrontCaption", canvas, "Front", 22, {0.5f, 1}, {-115, -228}, {200, 30});
    FrontEndUi::TextAt("BackCaption", canvas, "Back", 22, {0.5f, 1}, {115, -228}, {200, 30});
    // The argument is the step through the colours: -1 here and 1 on the forward button.
    Button* previous = FrontEndUi::ClickButton("ColourBack", canvas, "<", {0.5f, 0.5f}, {-330, 0}, {80, 80},
                                               FrontEndUi::Send(picker, "OnCarChangeBtn", -1));
    FrontEndUi::ClickButton("ColourForward", canvas, ">", {0.5f, 0.5f}, {330, 0}, {80, 80},
                            FrontEndUi::Send(picker, "OnCarChangeBtn", 1));
    const char* styles[] = {"Classic", "Stealth", "Arctic", "Gold"};
    // Style numbers sent to the holder start at 1, so "Classic" sends 1 and "Gold" sends 4;
    // reordering the captions changes what each number means. The x positions run -390, -130, 130
    // and 390, centred on the screen.
    for (int i = 0; i < 4; ++i)
        FrontEndUi::ClickButton(std::string("Style") + styles[i], canvas, styles[i], {0.5f, 0},
                                {-390 + i * 260.0f, 130}, {220, 54},
                                FrontEndUi::Send(holder, "selectCar", i + 1));
    FrontEndUi::ClickButton("Play", canvas, "To the snow yard", {0.5f, 0}, {150, 40}, {300, 56},
                            FrontEndUi::Send(picker, "OnPlayBtn"));
    FrontEndUi::ClickButton("Menu", canvas, "Main menu", {0.5f, 0}, {-200, 40}, {240, 56},
                            FrontEndUi::Send(picker, "Quit"));
    canvas->AddComponent<PanelFocus>()->first = previous;
}
