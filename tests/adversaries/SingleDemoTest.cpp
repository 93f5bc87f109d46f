#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "adversaries/SingleDemo.h"
#include "content/creatures/ZombieCreature.h"
#include "platform/anim/Animation.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/Screen.h"

// The viewer as its scene has it: mission 7's zombie on a turntable and the panel that plays it.
class SingleDemoTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ImmediateGui::InitHeadless();
        {
            ConstructionScope scope;
            const ZombieCreature::Built zombie = ZombieCreature::Build({0, 0, 0}, 0);
            zombie.rig.body->SetIsKinematic(true);
            model = zombie.rig.root->transform();
            animation = zombie.animation;
            figure = zombie.rig.figure;
            demo = GameObject::Create("CreatureViewer")->AddComponent<SingleDemo>();
            demo->T = model;
            demo->anim = animation;
            demo->Mat.assign(ZombieCreature::Skins().begin(), ZombieCreature::Skins().end());
            demo->mesh = figure;
        }
        Frame();
    }
    // One frame with its immediate-mode pass, as the window runs them.
    void Frame() {
        RunFrames(1);
        ImmediateGui::Frame();
    }
    // A click on the button whose top-left corner is at (left, top), as the player makes it.
    void Click(float left, float top) {
        const Vector2 at{left + 50, static_cast<float>(Screen::height()) - (top + 20)};
        EventSystem::PointerMove(EventSystem::kMouse, at);
        Frame();
        EventSystem::PointerDown(EventSystem::kMouse, at);
        Frame();
        EventSystem::PointerUp(EventSystem::kMouse, at);
        Frame();
        Frame();
        EventSystem::PointerMove(EventSystem::kMouse, {1200, 100});
    }
    float Yaw() const { return model->eulerAngles().y; }

    Transform* model = nullptr;
    Animation* animation = nullptr;
    SkeletonRenderer* figure = nullptr;
    SingleDemo* demo = nullptr;
};

TEST_F(SingleDemoTest, TheCreatureStandsIdleWithEveryClip) {
    EXPECT_EQ(animation->currentClip(), "idle");
    for (const char* clip : ZombieCreature::kClips)
        EXPECT_NE(animation->GetClip(clip), nullptr) << clip;
}

// The one-shots go back to idle once they are over; the loops go on, and the death ends lying
// down (a one-shot that stops on its last pose).
TEST_F(SingleDemoTest, ClipButtonsPlayTheirClipAndTheOneShotsReturnToIdle) {
    struct Case {
        const char* label;
        float left, top;
        const char* clip;
        const char* afterwards;
    };
    const Case cases[] = {
        {"walk", 250, 20, "walk", "walk"},
        {"run", 350, 20, "run", "run"},
        {"hit01", 450, 20, "hit", "idle"},
        {"Activate", 550, 20, "activate", "idle"},
        {"attack01", 650, 20, "attack01", "idle"},
        {"attack02", 650, 60, "attack02", "idle"},
        {"die01", 750, 20, "die", ""},
        {"idle", 150, 20, "idle", "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Click(c.left, c.top);
        EXPECT_EQ(animation->currentClip(), c.clip);
        RunSeconds(animation->GetClip(c.clip)->length + 0.5);
        EXPECT_EQ(animation->currentClip(), c.afterwards);
    }
}

TEST_F(SingleDemoTest, SpinTwiceStopsAndLeavesTheModelUnturned) {
    Click(20, 20);
    EXPECT_TRUE(demo->spinning());
    RunSeconds(1);
    EXPECT_NEAR(Yaw(), 10, 0.5f);
    Click(20, 20);
    EXPECT_FALSE(demo->spinning());
    EXPECT_NEAR(Quaternion::Angle(model->rotation(), Quaternion::identity()), 0, 1e-3f);
    RunSeconds(1);
    EXPECT_NEAR(Quaternion::Angle(model->rotation(), Quaternion::identity()), 0, 1e-3f);
}

TEST_F(SingleDemoTest, DraggingAndSpinningAddUpInOneFrame) {
    demo->Spin();
    Input::Feed::MouseButton(0, true);
    Input::Feed::SetAxisSource("test", "Mouse X", 0.5f);
    const float before = Yaw();
    RunFrames(1);
    const float turned = Mathf::DeltaAngle(before, Yaw());
    EXPECT_NEAR(turned, -2 * Input::GetAxis("Mouse X") + demo->speed * 0.02f, 1e-3f);
    EXPECT_LT(turned, 0) << "the drag outweighs a frame of spin";
}

// The swap alternates starting with the second material; with fewer than two it does nothing.
TEST_F(SingleDemoTest, ChangeMatAlternatesAndNeedsTwoMaterials) {
    const Color skins[] = {ZombieCreature::Skins()[0].color, ZombieCreature::Skins()[1].color};
    for (int press = 1; press <= 3; ++press) {
        Click(20, 60);
        EXPECT_EQ(demo->curmat, press % 2);
        EXPECT_EQ(figure->material.color, skins[press % 2]);
    }
    demo->Mat.resize(1);
    demo->ChangeMat();
    EXPECT_EQ(demo->curmat, 1);
    demo->Mat.clear();
    demo->ChangeMat();
    EXPECT_EQ(demo->curmat, 1);
    EXPECT_EQ(figure->material.color, skins[1]);
}
