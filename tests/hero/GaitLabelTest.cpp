// The HUD's gait line says what moves the hero: his gait on his feet, else the climb, the swim, the
// flight, a rope or the car he drives (it read "RUN" at the wheel).
#include "hero/GaitLabel.h"
#include "HeroFixture.h"
#include "hero/RopeThrow.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace {
using GaitLabelTest = HeroFixture;
} // namespace

TEST_F(GaitLabelTest, NamesTheGaitOnHisFeetAndWhatMovesHimOffThem) {
    GameObject* box = GameObject::Create("GaitBox");
    auto* text = box->AddComponent<Text>();
    auto* gait = heroObject->AddComponent<GaitLabel>();
    gait->animator = heroObject->GetComponent<Animator>();
    gait->label = text;
    gait->Start();
    const struct {
        const char* shown;
        HeroCtrl::BaseState state;
        bool controllerOn;
        bool swinging;
    } rows[] = {
        {"RUN", HeroCtrl::BaseState::Base, true, false},    {"RUN", HeroCtrl::BaseState::Combat, true, false},
        {"CLIMB", HeroCtrl::BaseState::Climb, true, false}, {"SWIM", HeroCtrl::BaseState::Swim, true, false},
        {"FLY", HeroCtrl::BaseState::Fly, true, false},     {"ROPE", HeroCtrl::BaseState::Base, false, true},
        {"DRIVE", HeroCtrl::BaseState::Base, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        hero->baseState = row.state;
        hero->SetEnabled(row.controllerOn);
        RopeThrow::canRope = !row.swinging;
        gait->Update();
        EXPECT_EQ(text->text, row.shown);
    }
    RopeThrow::canRope = true;
    hero->SetEnabled(true);
    hero->baseState = HeroCtrl::BaseState::Base;
    gait->animator->SetBool("Sprinting", true);
    gait->Update();
    EXPECT_EQ(text->text, "SPRINT");
}
