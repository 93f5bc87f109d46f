// The full city headless, played through the player's controls: up a building by its climb area
// and ledges to the roof, a swing off it out over the river, a swim to a slipway and out, and a
// flight back.
#include <algorithm>

#include "Level1Scenario.h"
#include "content/ContentScenes.h"
#include "content/level1/CityLayout.h"
#include "hero/HeroCtrl.h"
#include "hero/RopeThrow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace {
using BS = HeroCtrl::BaseState;

// South face of a 30 m building by the river: a climb area to 12 m, ledges every 3 m to its roof.
constexpr const char* kClimbAndSwing = R"([
  {"t": 0.1, "place": "Hero", "at": [95, 0.2, 85.8]},
  {"t": 0.5, "axis": "Vertical", "value": 1},
  {"t": 1.0, "key": "e", "down": true}, {"t": 1.1, "key": "e", "down": false},
  {"t": 12.0, "key": "e", "down": true}, {"t": 12.1, "key": "e", "down": false},
  {"t": 14.0, "key": "e", "down": true}, {"t": 14.1, "key": "e", "down": false},
  {"t": 16.0, "key": "e", "down": true}, {"t": 16.1, "key": "e", "down": false},
  {"t": 18.0, "key": "e", "down": true}, {"t": 18.1, "key": "e", "down": false},
  {"t": 20.0, "key": "e", "down": true}, {"t": 20.1, "key": "e", "down": false},
  {"t": 22.0, "key": "e", "down": true}, {"t": 22.1, "key": "e", "down": false},
  {"t": 23.9, "axis": "Vertical", "value": 0},
  {"t": 24.5, "key": "r", "down": true}, {"t": 27.0, "key": "r", "down": false}
])";

class CityVerticalTour : public Level1Scenario {
protected:
    void SetUp() override {
        Level1Scenario::SetUp();
        if (HasFatalFailure()) return;
        hero = heroObject->GetComponent<HeroCtrl>();
    }
    Vector3 At() const { return heroObject->transform()->position(); }
    static void Axis(const char* name, float value) { Input::Feed::SetAxisSource("tour", name, value); }
    // Turns with the look axis until he faces `yaw`.
    void TurnTo(float yaw) {
        for (int i = 0; i < 500; ++i) {
            const float error = Mathf::DeltaAngle(heroObject->transform()->eulerAngles().y, yaw);
            if (Mathf::Abs(error) < 1) break;
            Axis("Mouse X", Mathf::Clamp(error / 20, -1.0f, 1.0f));
            RunFrames(1);
        }
        Axis("Mouse X", 0);
    }
    template <typename Done> bool RunUntil(float seconds, Done done) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
    void Tap(KeyCode key) {
        Input::Feed::KeyDown(key);
        RunFrames(1);
        Input::Feed::KeyUp(key);
        RunFrames(1);
    }

    HeroCtrl* hero = nullptr;
};
} // namespace

TEST_F(CityVerticalTour, ClimbSwingSwimAndFlyBack) {
    InputScript script = InputScript::Parse(kClimbAndSwing, "tour.json");
    const auto play = [&](double until) {
        while (Time::unscaledTimeAsDouble() < until) {
            script.ApplyDue(Time::unscaledTimeAsDouble());
            RunFrames(1);
        }
    };

    // Up the climb area and the ledges, over the lip onto the roof.
    bool climbed = false;
    while (Time::unscaledTimeAsDouble() < 24.4) {
        play(Time::unscaledTimeAsDouble() + 0.02);
        climbed |= hero->baseState == BS::Climb;
    }
    EXPECT_TRUE(climbed);
    EXPECT_EQ(hero->baseState, BS::Base);
    EXPECT_NEAR(At().y, 30.1f, 0.2f) << "on the roof";
    const float roofZ = At().z;

    // The swing: the controller off, the rope out, gliding north across the street.
    bool swung = false;
    float highest = 0;
    while (Time::unscaledTimeAsDouble() < 27.1) {
        play(Time::unscaledTimeAsDouble() + 0.02);
        swung |= !RopeThrow::canRope && GameObject::Find("Roop") != nullptr;
        highest = std::max(highest, At().y);
    }
    EXPECT_TRUE(swung);
    EXPECT_GT(highest, 40);
    EXPECT_GT(At().z, roofZ + 30);

    // Down into the river.
    ASSERT_TRUE(RunUntil(20, [&] { return hero->baseState == BS::Swim && hero->enabled(); }))
        << At().x << " " << At().y << " " << At().z << " mode " << static_cast<int>(hero->baseState) << " "
        << hero->enabled();
    const CityLayout::Water& river = CityLayout::Get().water[0];
    EXPECT_LT(Mathf::Abs(At().z - river.center.z), river.size.z * 0.5f);

    // Swim north to the slipway and walk out onto the quay.
    TurnTo(0);
    Axis("Vertical", 1);
    ASSERT_TRUE(RunUntil(40, [&] { return hero->baseState == BS::Base; }))
        << At().x << " " << At().y << " " << At().z;
    // On up the ramp and the quay.
    RunUntil(3, [] { return false; });
    Axis("Vertical", 0);
    EXPECT_GT(At().z, river.center.z + river.size.z * 0.5f - 1);
    EXPECT_GT(At().y, -0.2f);

    // Up and back south over the river to the building.
    Tap(KeyCode::Z);
    ASSERT_EQ(hero->baseState, BS::Fly);
    RunUntil(1, [] { return false; });
    TurnTo(180);
    Axis("Mouse Y", 1);
    RunUntil(0.5f, [] { return false; });
    Axis("Mouse Y", 0);
    Axis("Vertical", 1);
    ASSERT_TRUE(RunUntil(20, [&] { return At().z < roofZ + 10; })) << At().z;
    EXPECT_EQ(hero->baseState, BS::Fly);
    EXPECT_GT(At().y, 10);
    Axis("Vertical", 0);
}
