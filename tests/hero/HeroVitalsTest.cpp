#include "HeroFixture.h"
#include "content/level1/HeroRig.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

// The hero on the real ground machine, with a lose panel.
class HeroVitalsTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        anim->SetRuntimeAnimatorController(HeroRig::BaseController());
        losePanel = GameObject::Create("youlose");
        losePanel->SetActive(false);
        hero->youlose = losePanel;
        RunFrames(1);
    }
    bool Dying() const { return anim->GetCurrentAnimatorStateInfo(0).IsName("Death From The Back"); }

    GameObject* losePanel = nullptr;
};

namespace {
struct DamageCase {
    int damage;
    int healthLeft;
    bool dies;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.damage << " damage";
}

class HeroDamageTest : public HeroVitalsTest, public ::testing::WithParamInterface<DamageCase> {};
} // namespace

// Death comes at 0 health or below, not at 1.
TEST_P(HeroDamageTest, KillsOnlyAtOrBelowZero) {
    const DamageCase c = GetParam();
    body->SetIsKinematic(true);
    hero->Health(c.damage);
    EXPECT_EQ(Debug::Logged("PlayerDie"), c.dies);
    EXPECT_EQ(Dying(), c.dies);
    EXPECT_EQ(body->isKinematic(), !c.dies);
    RunFrames(1);
    EXPECT_EQ(hero->CurrentHealth, c.healthLeft) << "the tick clamps at 0";
    EXPECT_FLOAT_EQ(healthBar->fillAmount(), static_cast<float>(c.healthLeft) / 100);
    RunSeconds(2.5);
    EXPECT_EQ(losePanel->activeSelf(), c.dies);
    EXPECT_FLOAT_EQ(Time::timeScale, c.dies ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Damage, HeroDamageTest,
                         ::testing::Values(DamageCase{99, 1, false}, DamageCase{100, 0, true},
                                           DamageCase{130, 0, true}));

// The dying hero lies down: half a second later his capsule is raised, and two seconds after the
// hit the game pauses on the lose panel.
TEST_F(HeroVitalsTest, DeathRaisesTheCapsuleThenPausesOnTheLosePanel) {
    hero->Health(100);
    RunSeconds(0.44);
    EXPECT_EQ(capsule->center(), Vector3(0, 1, 0));
    RunSeconds(0.1);
    EXPECT_EQ(capsule->center(), Vector3(0, 1.7f, 0));
    RunSeconds(1.4);
    EXPECT_FALSE(losePanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    RunSeconds(0.1);
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(Dying());
}

// Nothing marks the hero dead: a second lethal hit dies again, and the first death's pause and
// panel are all the player sees.
TEST_F(HeroVitalsTest, SecondLethalHitDiesAgainIntoTheSamePause) {
    hero->Health(100);
    RunSeconds(1);
    hero->Health(5);
    EXPECT_EQ(Debug::CountOf("PlayerDie"), 2);
    EXPECT_TRUE(Dying());
    RunSeconds(1.02);
    EXPECT_TRUE(losePanel->activeSelf()) << "two seconds after the first hit";
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    RunSeconds(3);
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    EXPECT_EQ(capsule->center(), Vector3(0, 1.7f, 0));
}

// A missing panel leaves the pause.
TEST_F(HeroVitalsTest, DeathWithoutALosePanelStillPauses) {
    hero->youlose = nullptr;
    hero->Health(200);
    RunSeconds(2.1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
}
