#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "EngineFixture.h"
#include "missions/ProgressKeys.h"
#include "missions/ScoreBanking.h"
#include "missions/ScoreManager.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {
class ScoreTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
    }
    // A fresh visit to the gameplay scene: a new keeper with its score text.
    ScoreManager* NewVisit() {
        SceneManager::Reset();
        ConstructionScope scope;
        auto* keeper = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
        text = GameObject::Create("ScoreText")->AddComponent<Text>();
        keeper->ScoreText = text;
        return keeper;
    }
    Text* text = nullptr;
};
} // namespace

TEST_F(ScoreTest, AwardsKeepTheRunningTotalInStoreAndText) {
    ScoreManager* keeper = NewVisit();
    for (int i = 0; i < 3; ++i)
        ScoreManager::_instance->ScorAddUpdate(10);
    EXPECT_EQ(keeper->score(), 30);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::CurScore), 30);
    EXPECT_EQ(text->text, "30");
}

TEST_F(ScoreTest, TheRunningScoreHoldsAtTheTopOfItsRange) {
    NewVisit();
    ScoreManager::_instance->ScorAddUpdate(INT_MAX);
    ScoreManager::_instance->ScorAddUpdate(10);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::CurScore), INT_MAX);
    EXPECT_EQ(text->text, std::to_string(INT_MAX));
}

// A reload before the menu or shop banked starts again from 0 and overwrites the unbanked points.
TEST_F(ScoreTest, ReloadBeforeBankingLosesTheEarlierPoints) {
    NewVisit();
    ScoreManager::_instance->ScorAddUpdate(40);
    NewVisit();
    ScoreManager::_instance->ScorAddUpdate(10);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::CurScore), 10);
    EXPECT_EQ(ScoreBanking::Bank(), 10);
}

TEST_F(ScoreTest, FirstKeeperStaysRegisteredUntilItIsGone) {
    ScoreManager* first = NewVisit();
    ScoreManager* second = GameObject::Create("Another")->AddComponent<ScoreManager>();
    EXPECT_EQ(ScoreManager::_instance.get(), first);
    Object::Destroy(first->gameObject());
    RunFrames(1);
    ScoreManager* third = GameObject::Create("Third")->AddComponent<ScoreManager>();
    EXPECT_EQ(ScoreManager::_instance.get(), third);
    EXPECT_NE(ScoreManager::_instance.get(), second);
}

// Banking moves the unbanked points into the balance once; a second start finds nothing to add.
TEST_F(ScoreTest, BankingAddsTheCurrentScoreToTheBalanceOnce) {
    struct Case {
        int highscore;
        int curScore;
        int balance;
    };
    // At the ends of the range the balance holds instead of wrapping to the other sign.
    for (const Case c :
         {Case{0, 0, 0}, Case{100, 30, 130}, Case{0, 70, 70}, Case{250, 0, 250}, Case{INT_MAX, 10, INT_MAX},
          Case{INT_MAX - 5, 5, INT_MAX}, Case{INT_MIN, -10, INT_MIN}, Case{INT_MAX, INT_MIN, -1}}) {
        SCOPED_TRACE(c.balance);
        PlayerPrefs::SetInt(ProgressKeys::Highscore, c.highscore);
        PlayerPrefs::SetInt(ProgressKeys::CurScore, c.curScore);
        EXPECT_EQ(ScoreBanking::Bank(), c.balance);
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Highscore), c.balance);
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::CurScore), 0);
        EXPECT_EQ(ScoreBanking::Bank(), c.balance);
    }
}
