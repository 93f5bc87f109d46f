#include "content/creatures/CreatureViewerScene.h"

#include "adversaries/SingleDemo.h"
#include "content/UiParts.h"
#include "content/creatures/ZombieCreature.h"
#include "content/frontend/FrontEndUi.h"
#include "frontend/PanelFocus.h"
#include "missions/LevelLoad.h"
#include "missions/ReloadLvl.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void CreatureViewerScene::Register() {
    SceneManager::Register(kName, kBuildIndex, Build);
}

void CreatureViewerScene::Build(Scene&) {
    FrontEndUi::Stage({1.6f, 2.0f, -3.8f}, {0, 1.2f, 0});
    FrontEndUi::Ground(Color{0.25f, 0.27f, 0.24f, 1});
    FrontEndUi::Sounds();
    const ZombieCreature::Built zombie = ZombieCreature::Build({0, 0, 0}, 180);
    // A turntable, not a street: nothing to stand on, so nothing may fall.
    zombie.rig.body->SetIsKinematic(true);

    GameObject* viewer = GameObject::Create("CreatureViewer");
    auto* demo = viewer->AddComponent<SingleDemo>();
    demo->T = zombie.rig.root->transform();
    demo->anim = zombie.animation;
    demo->Mat.assign(ZombieCreature::Skins().begin(), ZombieCreature::Skins().end());
    demo->mesh = zombie.rig.figure;
    viewer->AddComponent<ReloadLvl>();
    auto* leave = viewer->AddComponent<LevelLoad>();

    GameObject* canvas = UiParts::Canvas("Canvas");
    FrontEndUi::TextAt("Hint", canvas, "Drag to turn the creature", 22, {0.5f, 0}, {0, 30}, {700, 36});
    Button* back = FrontEndUi::ClickButton("Back", canvas, "Main menu", {1, 0}, {-30, 30}, {220, 54},
                                           [leave = Ref<LevelLoad>(leave)] {
                                               if (leave) leave->Quit();
                                           });
    canvas->AddComponent<PanelFocus>()->first = back;
}
