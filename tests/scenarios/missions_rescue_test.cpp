#include <cmath>

#include "EngineFixture.h"
#include "MissionScene.h"
#include "content/level1/Level1Missions.h"
#include "hero/HeroCtrl.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunOutcome.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider.h"

namespace {
// Mission 2 in the gameplay scene headless: the hero runs into the marker, the robbers fall, and
// he runs on into the stolen bag, which he picks up; the mission is won.
class MissionRescueScenario : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(MissionScene::Load(2));
        hero = HeroCtrl::_instance.get();
        ASSERT_NE(hero, nullptr);
        director = UIManager::_instance.get();
        ASSERT_NE(director, nullptr);
    }
    // Holds the stick forward until `done` or `seconds` run out; true when `done` came.
    template <class F> bool RunForwardUntil(F done, double seconds) {
        InputScript::Parse(R"([{"t": 0, "axis": "Vertical", "value": 1}])", "run.json").ApplyDue(0);
        bool reached = false;
        for (int i = 0; i < std::lround(seconds / clock.frameTime) && !reached; ++i) {
            RunFrames(1);
            reached = done();
        }
        InputScript::Parse(R"([{"t": 0, "axis": "Vertical", "value": 0}])", "stop.json").ApplyDue(0);
        return reached;
    }

    HeroCtrl* hero = nullptr;
    UIManager* director = nullptr;
};
} // namespace

TEST_F(MissionRescueScenario, RunningIntoTheBagOfAWonMissionPicksItUpAndWins) {
    RunFrames(10);
    GameObject* group = director->Levels[2].get();
    const Vector3 site = Level1Missions::Site(2);
    InputScript::Parse(R"([{"t": 0, "place": "Hero", "at": [-26, 0.2, 20]}])", "place.json").ApplyDue(0);
    ASSERT_TRUE(RunForwardUntil([&] { return group->activeSelf(); }, 3)) << "the hero ran into the marker";

    GameObject* bag = hero->bags[0].get();
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->transform()->parent(), group->transform());
    GameObject* held = hero->bags[1].get();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->activeSelf());

    // The robbers fall; the mission's rule then raises the win flag. The cut-scene plays out.
    for (GameObject* count : GameObject::FindGameObjectsWithTag("DestroyAble"))
        count->SetActive(false);
    RunSeconds(8);
    ASSERT_EQ(director->Win, UIManager::wins::win);
    EXPECT_TRUE(hero->UI->activeSelf());

    auto* anim = hero->GetComponent<Animator>();
    ASSERT_TRUE(RunForwardUntil([&] { return !bag->GetComponent<BoxCollider>()->enabled(); }, 3))
        << "the hero bumped into the bag; he is at z " << hero->transform()->position().z << ", the bag at "
        << site.z;
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Lifting"));
    EXPECT_FALSE(hero->UI->activeSelf()) << "the hero's controls go";
    EXPECT_FALSE(GameObject::Find("ScoreText")) << "the score goes with its caption";
    RunSeconds(1);
    EXPECT_FALSE(bag->activeSelf()) << "half way through the lift the bag is in his hand";
    EXPECT_TRUE(held->activeSelf());
    RunSeconds(2.1);
    EXPECT_TRUE(director->Youwon->activeSelf());
    EXPECT_EQ(RunOutcome::Get(), "won");
}
