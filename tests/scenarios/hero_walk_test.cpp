#include <cmath>
#include <string>

#include "Level1Scenario.h"
#include "content/ContentScenes.h"
#include "content/level1/CityDistrict.h"
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Rigidbody.h"

// The gameplay scene headless: a script holds the stick forward for two seconds and the hero runs
// into the park, carried by root motion, on his feet the whole way.
class HeroWalkScenario : public Level1Scenario {
protected:
    void SetUp() override {
        Level1Scenario::SetUp();
        if (HasFatalFailure()) return;
        hero = heroObject->GetComponent<HeroCtrl>();
        ASSERT_NE(hero, nullptr);
    }

    HeroCtrl* hero = nullptr;
};

TEST_F(HeroWalkScenario, ScriptedWalkForwardIsRootMotionOnTheGround) {
    EXPECT_EQ(heroObject->name, "Hero");
    EXPECT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
    InputScript script = InputScript::Parse(R"([{"t": 0.5, "axis": "Vertical", "value": 1},
                                                {"t": 2.5, "axis": "Vertical", "value": 0}])",
                                            "walk.json");
    const Vector3 start = heroObject->transform()->position();
    auto* body = heroObject->GetComponent<Rigidbody>();
    int airborneFrames = 0;
    float fastestBody = 0;
    for (int frame = 0; frame < 150; ++frame) {
        script.ApplyDue(Time::unscaledTimeAsDouble());
        RunFrames(1);
        if (frame > 5 && !hero->Grounded()) ++airborneFrames;
        const Vector3 v = body->velocity();
        fastestBody = std::max(fastestBody, std::hypot(v.x, v.z));
    }
    const Vector3 end = heroObject->transform()->position();
    EXPECT_EQ(airborneFrames, 0);
    // Run tree at 4 m/s, played at 1.2, times moveSpeed 1.5, for about two seconds.
    EXPECT_GT(end.z - start.z, 8);
    EXPECT_LT(end.z - start.z, 18);
    EXPECT_NEAR(end.x, start.x, 0.3f);
    EXPECT_NEAR(end.y, CityDistrict::kSidewalkHeight + 0.02f, 0.15f);
    // The body itself is held still horizontally: the travel is the animation's.
    EXPECT_LT(fastestBody, 0.5f);
    EXPECT_TRUE(heroObject->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsTag("MoveTree"));
}

// The park's obstacles as a player meets them: a run up the narrow alley with a jump carries the
// hero along both walls; running against a low wall and jumping vaults it.
TEST_F(HeroWalkScenario, ParkSupportsWallRunsAndVaults) {
    const struct {
        const char* name;
        const char* script;
        const char* expected;
    } rows[] = {
        {"alley", R"([{"t": 0, "place": "Hero", "at": [-9.5, 0.12, -14]},
                      {"t": 0.2, "axis": "Vertical", "value": 1},
                      {"t": 0.7, "button": "Jump", "down": true}, {"t": 0.75, "button": "Jump", "down": false}])",
         "WallRun"},
        {"low wall", R"([{"t": 0, "place": "Hero", "at": [7, 0.12, -13]},
                         {"t": 0.2, "axis": "Vertical", "value": 1},
                         {"t": 0.8, "button": "Jump", "down": true}, {"t": 0.85, "button": "Jump", "down": false}])",
         "LedgeJump"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        heroObject = GameObject::FindWithTag("Player");
        hero = heroObject->GetComponent<HeroCtrl>();
        auto* anim = heroObject->GetComponent<Animator>();
        InputScript script = InputScript::Parse(row.script, std::string(row.name) + ".json");
        const double start = Time::unscaledTimeAsDouble();
        bool seen = false, bothWalls = false;
        for (int frame = 0; frame < 150; ++frame) {
            script.ApplyDue(Time::unscaledTimeAsDouble() - start);
            RunFrames(1);
            seen = seen || anim->GetCurrentAnimatorStateInfo(0).IsTag(row.expected);
            bothWalls = bothWalls || (anim->GetBool("WallRunL") && anim->GetBool("WallRunR"));
        }
        EXPECT_TRUE(seen);
        if (std::string_view(row.name) == "alley") {
            EXPECT_TRUE(bothWalls);
        }
        // Either way he comes down on his feet.
        EXPECT_TRUE(hero->Grounded());
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("MoveTree"));
    }
}
