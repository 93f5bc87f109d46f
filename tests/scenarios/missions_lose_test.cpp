#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "EngineFixture.h"
#include "RunCapture.h"
#include "app/LaunchOptions.h"
#include "app/RunSession.h"
#include "content/ContentScenes.h"
#include "content/level1/CityDistrict.h"
#include "content/level1/Level1Scene.h"
#include "hero/HeroCtrl.h"
#include "missions/ProgressKeys.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunOutcome.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// Hits the hero as an enemy gunman's bullets do, 5 points every tenth of a second.
class UnderFire : public Behaviour {
public:
    void Update() override {
        sinceShot_ += Time::deltaTime();
        if (sinceShot_ < 0.1f || !HeroCtrl::_instance) return;
        sinceShot_ = 0;
        HeroCtrl::_instance->Health(5);
    }

private:
    float sinceShot_ = 0;
};

constexpr const char* AmbushScene = "Level1Ambush";

void RegisterAmbush() {
    SceneManager::Register(AmbushScene, 20, [](Scene& scene) {
        Level1Scene::Build(scene);
        GameObject::Create("Gunman")->AddComponent<UnderFire>();
    });
}

// The gameplay scene with the hero under fire: his health runs out and the run is lost.
class MissionLoseScenario : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        ContentScenes::RegisterAll();
        RegisterAmbush();
    }
};
} // namespace

// Twenty hits empty the bar at 2 s; the hero dies on the street, and 2 s later the game stops
// under the lose panel.
TEST_F(MissionLoseScenario, DrainedHealthEndsOnThePausedLosePanel) {
    ASSERT_TRUE(SceneManager::LoadNow(AmbushScene));
    HeroCtrl* hero = HeroCtrl::_instance.get();
    ASSERT_NE(hero, nullptr);
    GameObject* losePanel = hero->youlose.get();
    ASSERT_NE(losePanel, nullptr);

    double diedAt = -1;
    for (int frame = 0; frame < 200 && diedAt < 0; ++frame) {
        RunFrames(1);
        if (Debug::Logged("PlayerDie")) diedAt = Time::timeAsDouble();
    }
    ASSERT_GT(diedAt, 0) << "the hero never died";
    EXPECT_NEAR(diedAt, 2.0, 0.1);
    EXPECT_EQ(hero->CurrentHealth, 0);
    auto* anim = hero->GetComponent<Animator>();
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Death From The Back"));

    RunSeconds(1.9);
    EXPECT_FALSE(losePanel->activeSelf());
    EXPECT_EQ(RunOutcome::Get(), "none");
    RunSeconds(0.2);
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    EXPECT_EQ(RunOutcome::Get(), "lost");

    // The figure lies on the street, not in it nor above it.
    const float hips = hero->GetComponent<HumanoidSkeleton>()->hips()->position().y;
    EXPECT_GT(hips, CityDistrict::kSidewalkHeight - 0.1f);
    EXPECT_LT(hips, CityDistrict::kSidewalkHeight + 0.5f);
}

// In the missions whose first kill wins, the rest of the gang fights on behind the win panel. A hero
// shot down once the mission is won, before its panel shows or after, leaves it won: no lose panel,
// no pause, and the next mission stays next.
TEST_F(MissionLoseScenario, AWonMissionStaysWonWhenTheHeroDiesAfterwards) {
    const struct {
        const char* when;
        bool panelUpFirst;
    } rows[] = {{"while the win panel waits", false}, {"under the win panel", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.when);
        Debug::ClearCapture();
        Time::timeScale = 1;
        PlayerPrefs::SetInt(ProgressKeys::Levels, 8);
        ASSERT_TRUE(SceneManager::LoadNow(AmbushScene));
        HeroCtrl* hero = HeroCtrl::_instance.get();
        UIManager* director = UIManager::_instance.get();
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(director, nullptr);
        GameObject* gunman = GameObject::Find("Gunman");
        director->win();
        if (row.panelUpFirst) {
            gunman->SetActive(false);
            RunSeconds(3.2);
            ASSERT_TRUE(director->Youwon->activeSelf());
            gunman->SetActive(true);
        }
        // Shot down 2 s after the gunman opens fire, the lose panel would come 2 s later.
        RunSeconds(6);
        EXPECT_TRUE(Debug::Logged("PlayerDie"));
        EXPECT_TRUE(director->Youwon->activeSelf());
        EXPECT_FALSE(hero->youlose->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale, 1);
        EXPECT_EQ(RunOutcome::Get(), "won");
        EXPECT_EQ(PlayerPrefs::GetInt(ProgressKeys::Levels), 9);
    }
}

// The same as a headless run: its summary reports the loss and the pause.
TEST_F(MissionLoseScenario, HeadlessRunSummaryReportsTheLoss) {
    const TempFolder data;
    LaunchOptions options;
    options.scene = AmbushScene;
    options.headless = true;
    options.seconds = 5;
    options.dataDir = data.path().string();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(RunSession::RunHeadless(options, out, err), 0) << RunCapture::ReadAll(err);
    const std::string text = RunCapture::ReadAll(out);
    RunCapture::ReadAll(err);

    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    const nlohmann::json summary = nlohmann::json::parse(last).at("summary");
    EXPECT_EQ(summary.at("outcome"), "lost");
    EXPECT_EQ(summary.at("timeScale"), 0);
    EXPECT_EQ(summary.at("scene"), AmbushScene);
}
