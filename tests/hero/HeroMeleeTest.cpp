/*
 * Checks that the hero's hit volumes are enabled for a blow and disabled after it. Each test gets
 * a newly built rig on a flat box. One test sends the switch events by name to the hero's object;
 * the last two play attack clips on the animator and poll the colliders frame by frame, so there
 * the clip has to raise the events itself. Both volume lists hold the right side at 0 and the left
 * at 1, an order the first test pins down and the fist and foot checks depend on.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "content/level1/HeroRig.h"
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

// The real rig on a ground: its hit volumes and the attack clips that switch them.
class HeroMeleeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope;
        // Centred at y = -0.5 and 1 high, the box has its top at y = 0, the height the hero is
        // placed at.
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        hero = HeroRig::Build(Vector3(0, 0, 0), 0);
    }

    bool On(const std::vector<Ref<Collider>>& volumes, size_t i) const { return volumes[i]->enabled(); }
    HumanoidSkeleton& skeleton() const { return *hero->GetComponent<HumanoidSkeleton>(); }

    HeroCtrl* hero = nullptr;
};

TEST_F(HeroMeleeTest, FirstFistAndFootAreTheRightOnes) {
    // The sizes are asserted, not just expected, because the indexing below does not check bounds.
    ASSERT_EQ(hero->punchCollider.size(), 2u);
    ASSERT_EQ(hero->FootCollider.size(), 2u);
    EXPECT_TRUE(hero->punchCollider[0]->transform()->IsChildOf(skeleton().bone(HumanBodyBones::RightHand)));
    EXPECT_TRUE(hero->punchCollider[1]->transform()->IsChildOf(skeleton().bone(HumanBodyBones::LeftHand)));
    EXPECT_TRUE(hero->FootCollider[0]->transform()->IsChildOf(skeleton().bone(HumanBodyBones::RightFoot)));
    EXPECT_TRUE(hero->FootCollider[1]->transform()->IsChildOf(skeleton().bone(HumanBodyBones::LeftFoot)));
}

struct SwitchCase {
    const char* on;
    const char* off;
    bool punch;
    size_t index;
};

TEST_F(HeroMeleeTest, EachSwitchSetsOneVolumeThroughTheHandlerRegistry) {
    // Spellings such as "Lefttoff" and "Footh" are lookup keys, so they can change only together
    // with the handler names.
    const SwitchCase cases[] = {{"PunchColliderRight", "PunchColliderRightoff", true, 0},
                                {"PunchColliderLeft", "PunchColliderLefttoff", true, 1},
                                {"FoothColliderRight", "FoothColliderRightoff", false, 0},
                                {"FoothColliderleft", "FoothColliderleftoff", false, 1}};
    for (const SwitchCase& c : cases) {
        const auto& volumes = c.punch ? hero->punchCollider : hero->FootCollider;
        ASSERT_TRUE(hero->gameObject()->SendEvent(c.on)) << c.on;
        for (size_t i = 0; i < 2; ++i) {
            // All four volumes are compared: in the third case FootCollider[0] must be on and the
            // other three off. That works only because each case ends by sending its own off
            // event.
            EXPECT_EQ(On(hero->punchCollider, i), c.punch && i == c.index) << c.on;
            EXPECT_EQ(On(hero->FootCollider, i), !c.punch && i == c.index) << c.on;
        }
        ASSERT_TRUE(hero->gameObject()->SendEvent(c.off)) << c.off;
        EXPECT_FALSE(On(volumes, c.index)) << c.off;
    }
    // No sword is carried unarmed: its switches do nothing.
    EXPECT_TRUE(hero->gameObject()->SendEvent("SwardAttack"));
}

TEST_F(HeroMeleeTest, APunchSwitchesTheRightFistOnForItsBlowAndOffAfter) {
    RunFrames(5);
    auto* animator = hero->GetComponent<Animator>();
    animator->Play("PunchCombo.Punch1");
    bool wasOn = false;
    for (int i = 0; i < 40 && !wasOn; ++i) {
        RunFrames(1);
        wasOn = On(hero->punchCollider, 0);
    }
    EXPECT_TRUE(wasOn) << "the blow's event switched the fist on";
    // Read in the same frame the right fist came on, so a clip that switched both fists together
    // would be caught.
    EXPECT_FALSE(On(hero->punchCollider, 1));
    RunFrames(40);
    EXPECT_FALSE(On(hero->punchCollider, 0)) << "and the clip switched it off again";
}

// Each slash of both sword chains switches the blade's volume on for its cut and off after it.
TEST_F(HeroMeleeTest, EverySlashSwitchesTheBladeOnForItsCut) {
    RunFrames(5);
    auto* animator = hero->GetComponent<Animator>();
    for (const char* slash : {"SwordCombo_L.slash1", "SwordCombo_L.slash2", "SwordCombo_L.slash2.5",
                              "SwordCombo_R.slash3", "SwordCombo_R.slash4", "SwordCombo_R.slash5"}) {
        SCOPED_TRACE(slash);
        animator->Play(slash, 0, 0);
        bool wasOn = false;
        for (int i = 0; i < 30 && !wasOn; ++i) {
            RunFrames(1);
            wasOn = hero->SwardCollider->enabled();
        }
        EXPECT_TRUE(wasOn);
        RunFrames(40);
        // This also protects the next slash: a blade still on would satisfy the next loop in its
        // first frame, without that clip raising anything.
        EXPECT_FALSE(hero->SwardCollider->enabled());
    }
}
