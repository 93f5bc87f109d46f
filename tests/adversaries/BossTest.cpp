#include "AdversaryFixture.h"
#include "adversaries/BankRobberMove.h"
#include "adversaries/TVS.h"
#include "missions/ScoreManager.h"
#include "missions/UIManager.h"
#include "platform/core/Debug.h"

namespace {
class BossTest : public AdversaryFixture {
protected:
    TVS* Boss(int health) {
        TVS* boss = Enemy<TVS>({0, 0, 40}, health, 20);
        other = GameObject::Create("Runner");
        other->SetActive(false);
        boss->otherenemy = other;
        boss->mindistance = 5;
        boss->maxDistance = 20;
        return boss;
    }
    GameObject* other = nullptr;
};
} // namespace

// Blows before the director wakes the boss change nothing.
TEST_F(BossTest, DormantBossTakesNoDamage) {
    SetLevel(3);
    TVS* boss = Boss(100);
    boss->SetEnabled(false);
    RunFrames(1);
    boss->OnTriggerEnter(*Volume("Punch"));
    boss->Health(30);
    EXPECT_EQ(boss->CurrentHealth, 100);
}

// Below and above half health, in the boss mission and elsewhere: handed over (no win), dead (win)
// or standing still.
TEST_F(BossTest, HalfHealthTableByLevel) {
    const struct {
        int level;
        int health;
        int blow;
        bool handedOver;
        bool won;
    } rows[] = {
        {3, 100, 60, true, false},  // 40 left: hands over on the next frame
        {3, 60, 60, false, true},   // one blow from above half to 0 kills
        {0, 100, 60, false, false}, // elsewhere 40 left: stands still
        {0, 40, 40, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + " health " + std::to_string(row.health));
        SetLevel(row.level);
        TVS* boss = Boss(row.health);
        Ref<GameObject> body(boss->gameObject());
        RunFrames(1);
        Debug::ClearCapture();
        boss->Health(row.blow);
        RunFrames(2);
        EXPECT_EQ(other->activeSelf(), row.handedOver);
        EXPECT_EQ(body && !body->activeSelf(), row.handedOver);
        EXPECT_EQ(Debug::Logged("win"), row.won);
        if (body) Object::Destroy(body.get());
        Object::Destroy(other);
        RunFrames(1);
    }
}

// The boss's band by level: it chases inside `maxDistance`, and once it has lost the hero it runs
// after him, or back on its route in level 2 only.
TEST_F(BossTest, ChaseAndLostContactByLevel) {
    const struct {
        int level;
        bool engaged;
        float step;
        bool runnerOn;
    } rows[] = {
        {0, false, 0, false},   // never engaged and far: stands
        {0, true, 0.2f, false}, // lost contact: runs after the hero
        {5, true, 0.2f, false}, // the gunmen's second route level is not the boss's
        {2, true, 0, true},     // back on its route
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + (row.engaged ? " engaged" : ""));
        SetLevel(row.level);
        TVS* boss = Boss(100);
        if (row.engaged) boss->destroyenemy = TVS::DestroyEnemy::destroy;
        auto* runner = boss->gameObject()->AddComponent<BankRobberMove>();
        runner->SetEnabled(false);
        EXPECT_NEAR(StepOfAFrame(*boss), row.step, 1e-3f);
        EXPECT_EQ(runner->enabled(), row.runnerOn);
        Object::Destroy(boss->gameObject());
        Object::Destroy(other);
        RunFrames(1);
    }
}

// Inside the band it closes in at its step and takes no route.
TEST_F(BossTest, ChasesInsideTheBand) {
    SetLevel(2);
    TVS* boss = Boss(100);
    boss->transform()->SetPosition({0, 0, 10});
    auto* runner = boss->gameObject()->AddComponent<BankRobberMove>();
    EXPECT_NEAR(StepOfAFrame(*boss), 0.2f, 1e-3f);
    EXPECT_FALSE(runner->enabled());
    EXPECT_EQ(boss->destroyenemy, TVS::DestroyEnemy::destroy);
}

// A web ball costs 50 and stuns the boss for a while, not for good.
TEST_F(BossTest, WebStunsForAWhile) {
    SetLevel(0);
    TVS* boss = Boss(120);
    boss->stunSeconds = 2;
    RunFrames(1);
    boss->OnTriggerEnter(*Volume("Spider"));
    EXPECT_EQ(boss->CurrentHealth, 70);
    EXPECT_FALSE(boss->attacking());
    RunSeconds(2.1);
    EXPECT_TRUE(boss->attacking());
}

// After the hand-over further damage is ignored: the boss cannot be killed for a second win.
TEST_F(BossTest, HandedOverBossIgnoresDamage) {
    SetLevel(3);
    TVS* boss = Boss(100);
    RunFrames(1);
    boss->Health(60);
    RunFrames(1);
    ASSERT_TRUE(boss->handedOver());
    Debug::ClearCapture();
    boss->Health(100);
    EXPECT_FALSE(Debug::Logged("win"));
    EXPECT_EQ(ScoreManager::_instance->score(), 0);
}
