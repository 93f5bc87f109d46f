#include <functional>
#include <string>

#include "EngineFixture.h"
#include "MissionScene.h"
#include "adversaries/EnemyScript2.h"
#include "adversaries/MissionGunman.h"
#include "adversaries/TVS.h"
#include "hero/HeroCtrl.h"
#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunOutcome.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace {
// The gameplay scene headless on one mission, the hero put on its marker and left there.
class AdversaryMissionScenario : public EngineFixture {
protected:
    void Load(int level) {
        ASSERT_TRUE(MissionScene::Load(level));
        hero = HeroCtrl::_instance.get();
        director = UIManager::_instance.get();
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(director, nullptr);
        GameObject* marker = GameObject::FindWithTag("LevelAssign");
        ASSERT_NE(marker, nullptr);
        hero->transform()->SetPosition(marker->transform()->position() - Vector3(0, 1, 0));
    }
    double RunUntil(double limit, const std::function<bool()>& reached) {
        const double start = Time::unscaledTimeAsDouble();
        while (Time::unscaledTimeAsDouble() - start < limit) {
            RunFrames(1);
            if (reached()) return Time::unscaledTimeAsDouble() - start;
        }
        return -1;
    }
    GameObject* group(int level) const { return director->Levels[static_cast<size_t>(level)].get(); }
    // Mission 3 with its gang beaten down, so the director has woken the boss.
    TVS* BeatTheGang() {
        Load(3);
        if (HasFatalFailure()) return nullptr;
        director->LevelAssign();
        RunFrames(2);
        for (MissionGunman* g : group(3)->GetComponentsInChildren<MissionGunman>())
            while (!g->dead())
                g->Health(g->Damadge);
        RunFrames(2);
        return director->Tvs->GetComponent<TVS>();
    }

    HeroCtrl* hero = nullptr;
    UIManager* director = nullptr;
};
} // namespace

// Left idle beside mission 0's guards, the hero is shot to death and the run is lost.
TEST_F(AdversaryMissionScenario, IdleHeroIsShotDead) {
    Load(0);
    const double lost = RunUntil(60, [] { return RunOutcome::Get() == "lost"; });
    ASSERT_GE(lost, 0) << "health left: " << hero->CurrentHealth;
    EXPECT_LE(hero->CurrentHealth, 0);
    EXPECT_GT(lost, 5) << "a few seconds of fire, not one volley";
    EXPECT_EQ(Time::timeScale, 0);
}

// Mission 5 with the hero idle and out of the escort's reach: the robber runs to the finish with the
// bag, the lose panel shows and the game stops, the hero still standing.
TEST_F(AdversaryMissionScenario, BagRobberEscapesToTheLosePanel) {
    Load(5);
    hero->transform()->SetPosition(hero->transform()->position() + Vector3(0, 0, -20));
    RunFrames(1);
    director->LevelAssign();
    const double lost = RunUntil(90, [] { return RunOutcome::Get() == "lost"; });
    ASSERT_GE(lost, 0);
    EXPECT_GT(hero->CurrentHealth, 0);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_NE(group(5)->GetComponentInChildren<EnemyScript2>(), nullptr) << "the robber got away alive";
}

// Mission 3's chain: the gang down, the boss woken; beaten to half health he hands over, his runner
// boards the van, the van drives to its finish and stays there, and the win its arrival started
// shows the win panel.
TEST_F(AdversaryMissionScenario, BossHandOverRunnerAndVanWinMissionThree) {
    TVS* boss = BeatTheGang();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->enabled()) << "the director wakes the boss once the gang is down";
    RunFrames(1);
    // He has walked off his spot when he hands over: the runner starts where he stands.
    const Vector3 handOverAt = boss->transform()->position() + Vector3(-4, 0, 0);
    boss->transform()->SetPosition(handOverAt);
    boss->Health(boss->CurrentHealth - TVS::HandOverHealth + 10);
    RunFrames(2);
    EXPECT_TRUE(boss->handedOver());
    EXPECT_FALSE(director->Tvs->activeSelf());
    GameObject* runner = GameObject::Find("BossRunner");
    ASSERT_NE(runner, nullptr);
    EXPECT_LT(Vector3::Distance(runner->transform()->position(), handOverAt), 1.0f);
    GameObject* van = GameObject::Find("GetawayVan");
    ASSERT_NE(van, nullptr);
    const double won = RunUntil(40, [] { return RunOutcome::Get() == "won"; });
    ASSERT_GE(won, 0) << "van at " << van->transform()->position().x;
    EXPECT_TRUE(van->activeInHierarchy()) << "the van stays, so the win it started runs on";
    EXPECT_TRUE(director->Youwon->activeSelf());
}

// Mission 3 with the hero idle beside the woken boss: the boss's fists are on only while a punch
// strikes, each swing costs the hero 10 once, and he is beaten to the lose panel.
TEST_F(AdversaryMissionScenario, IdleHeroBesideTheBossIsPunchedOncePerSwing) {
    TVS* boss = BeatTheGang();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->enabled());
    ASSERT_EQ(boss->fists.size(), 2u);
    hero->transform()->SetPosition(boss->transform()->position() + boss->transform()->forward() * 1.1f);
    RunFrames(1);

    int swings = 0;
    int strikesLanded = 0;
    bool wasStriking = false;
    int healthAtSwing = hero->CurrentHealth;
    auto striking = [&] { return boss->fists[0]->enabled() || boss->fists[1]->enabled(); };
    const double lost = RunUntil(90, [&] {
        const bool now = striking();
        if (now && !wasStriking) {
            ++swings;
            healthAtSwing = hero->CurrentHealth;
        }
        if (!now && wasStriking) {
            const int cost = healthAtSwing - hero->CurrentHealth;
            EXPECT_TRUE(cost == 0 || cost == 10) << "swing " << swings << " cost " << cost;
            strikesLanded += cost == 10;
            healthAtSwing = hero->CurrentHealth;
        }
        if (!now) {
            EXPECT_EQ(hero->CurrentHealth, healthAtSwing) << "hurt between swings";
        }
        wasStriking = now;
        return RunOutcome::Get() == "lost";
    });
    ASSERT_GE(lost, 0) << "health left: " << hero->CurrentHealth << " after " << swings << " swings";
    EXPECT_LE(hero->CurrentHealth, 0);
    EXPECT_GE(strikesLanded + 1, 10) << "ten blows of 10, the last one while the lose panel starts";
    EXPECT_GT(lost, 10) << "a fight of some seconds, not a flurry";
}
