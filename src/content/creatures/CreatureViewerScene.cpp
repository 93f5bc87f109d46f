/*
 * Sets up a stage where one zombie can be turned and played through its clips. Build makes the
 * camera, ground and sounds first, then the zombie, and hands the zombie's transform, animation,
 * skins and figure to a SingleDemo component, which the panel buttons act on. The canvas comes
 * last because its handlers hold references to the components made before it.
 */
#include "content/creatures/CreatureViewerScene.h"

#include "adversaries/SingleDemo.h"
#include "content/UiParts.h"
#include "content/creatures/ZombieCreature.h"
#include "content/frontend/FrontEndUi.h"
#include "frontend/ImmediateButtonFocus.h"
#include "frontend/PanelFocus.h"
#include "frontend/SubmitOnlyButton.h"
#include "missions/LevelLoad.h"
#include "missions/ReloadLvl.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/ui/Text.h"

void CreatureViewerScene::Register() {
    SceneManager::Register(kName, kBuildIndex, Build);
}

void CreatureViewerScene::Build(Scene&) {
    FrontEndUi::Stage({1.6f, 2.0f, -3.8f}, {0, 1.2f, 0});
    FrontEndUi::Ground(Color{0.25f, 0.27f, 0.24f, 1});
    FrontEndUi::Sounds();
    // The camera stands at z -3.8 and looks towards the origin, so a yaw of 180 turns the zombie's
    // face to it.
    const ZombieCreature::Built zombie = ZombieCreature::Build({0, 0, 0}, 180);
    // A turntable, not a street: nothing to stand on, so nothing may fall.
    zombie.rig.body->SetIsKinematic(true);

    GameObject* viewer = GameObject::Create("CreatureViewer");
    auto* demo = viewer->AddComponent<SingleDemo>();
    demo->T = zombie.rig.root->transform();
    demo->anim = zombie.animation;
    // The skins keep the order of Skins(), whose entry 0 is the one the zombie is already drawn
    // in.
    demo->Mat.assign(ZombieCreature::Skins().begin(), ZombieCreature::Skins().end());
    demo->mesh = zombie.rig.figure;
    viewer->AddComponent<ReloadLvl>();
    auto* leave = viewer->AddComponent<LevelLoad>();

    GameObject* canvas = UiParts::Canvas("Canvas");
    FrontEndUi::TextAt("Hint", canvas,
                       "Drag to turn it; arrows or d-pad, then Return or A, press the buttons", 20, {0.5f, 0},
                       {0, 30}, {900, 36});
    FrontEndUi::ClickButton("Back", canvas, "Main menu", {1, 0}, {-30, 30}, {220, 54},
                            [leave = Ref<LevelLoad>(leave)] {
                                if (leave) leave->Quit();
                            });
    // The panel's buttons answer the pointer only; their twins take the keys and the pad.
    ImmediateButtonFocus* focus = ImmediateButtonFocus::Build(canvas);
    SubmitOnlyButton* first = nullptr;
    for (const SingleDemo::PanelButton& b : SingleDemo::PanelButtons()) {
        // The handler copies the press function out of the list entry and holds the demo by Ref,
        // so it needs nothing from this loop later and does nothing once the demo is gone.
        SubmitOnlyButton* twin = focus->Add(b.label, b.rect, [demo = Ref<SingleDemo>(demo), press = b.press] {
            if (demo) press(*demo);
        });
        // The first twin made takes the opening focus; with an empty button list this stays null.
        if (!first) first = twin;
    }
    canvas->AddComponent<PanelFocus>()->first = first;
}
