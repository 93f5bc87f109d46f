#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "app/Bot.h"
#include "app/BotSteering.h"
#include "content/level1/HeroRig.h"
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/character/CameraRig.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"

namespace {
// Flat ground, the real hero at the origin facing +z with his follow camera, and a mission
// marker somewhere around him. The marker has no trigger, so his contact never takes it and it
// stays the bot's goal.
class BotFlatGround : public EngineFixture {
protected:
    void Build(const Vector3& markerAt) {
        ConstructionScope scope;
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->transform()->SetLocalScale({80, 1, 80});
        ground->AddComponent<BoxCollider>();
        hero = HeroRig::Build({0, 0, 0}, 0)->gameObject();
        CameraRig::Build(hero->GetComponent<HeroCtrl>());
        marker = GameObject::Create("LevelAssign");
        marker->tag = "LevelAssign";
        marker->transform()->SetPosition(markerAt + Vector3(0, 1, 0));
    }
    void AddWall(const Vector3& center, const Vector3& size) {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition(center);
        wall->transform()->SetLocalScale(size);
        wall->AddComponent<BoxCollider>();
    }
    float GroundDistance(const Vector3& a, const Vector3& b) const {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    Vector3 heroPosition() const { return hero->transform()->position(); }

    GameObject* hero = nullptr;
    GameObject* marker = nullptr;
};
} // namespace

// Wherever the marker lies, the hero turns to it within a couple of seconds, runs onto it and stops
// there: a sign slip in the bearing turns him away, a missing stop runs him through it.
TEST_F(BotFlatGround, TurnsTowardTheMarkerRunsToItAndStops) {
    const struct {
        const char* name;
        Vector3 marker;
    } rows[] = {
        {"behind", {0, 0, -8}},     {"to the right", {9, 0, 0}},      {"to the left", {-9, 0, 0}},
        {"ahead, far", {0, 0, 25}}, {"behind and left", {-6, 0, -6}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Build(row.marker);
        auto bot = Bot::Start();
        RunSeconds(1.5);
        const Vector3 toMarker = row.marker - heroPosition();
        EXPECT_LT(std::fabs(BotSteering::Bearing(hero->transform()->forward(), toMarker)), 30)
            << "still turning after 1.5 s";
        EXPECT_EQ(bot->aim(), Bot::Aim::Marker);

        RunSeconds(6);
        const Vector3 settled = heroPosition();
        EXPECT_LT(GroundDistance(settled, row.marker), 1.0f)
            << "a 3 m trigger would hold him well clear of its edge";
        EXPECT_EQ(Input::GetAxis("Vertical"), 0);
        RunSeconds(1);
        EXPECT_LT(GroundDistance(heroPosition(), settled), 0.05f) << "standing, not circling";
        TearDown();
    }
}

// A waist-high wall across the way: the bot jumps it rather than running into it for ever.
TEST_F(BotFlatGround, JumpsALowWallOnTheWay) {
    Build({0, 0, 12});
    AddWall({0, 0.5f, 5}, {6, 1, 0.6f});
    auto* anim = hero->GetComponent<Animator>();
    auto bot = Bot::Start();
    bool jumped = false;
    for (int frame = 0; frame < 500; ++frame) {
        RunFrames(1);
        const AnimatorStateInfo st = anim->GetCurrentAnimatorStateInfo(0);
        jumped = jumped || st.IsTag("Jump") || st.IsTag("LedgeJump");
    }
    EXPECT_TRUE(jumped);
    EXPECT_LT(GroundDistance(heroPosition(), {0, 0, 12}), 1.0f);
}

// A block too tall to jump or run up across the way, with a wall along one side so the way round is
// on the other: the bot runs round its end to the marker instead of pressing against it.
TEST_F(BotFlatGround, RunsRoundATallWallToTheMarker) {
    Build({0, 0, 14});
    AddWall({0, 6, 7}, {18, 12, 3});
    AddWall({-9, 6, 8}, {0.5f, 12, 20});
    auto bot = Bot::Start();
    RunSeconds(10);
    EXPECT_LT(GroundDistance(heroPosition(), {0, 0, 14}), 1.0f);
}

// Stopped by its owner or dropped, the bot lets go of everything it fed: nothing of it stays held
// in the input layer and the hero comes to rest.
TEST_F(BotFlatGround, StoppedOrDroppedItLetsGoOfTheInputs) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "stopped");
        SetUp();
        Build({0, 0, 30});
        auto bot = Bot::Start();
        RunSeconds(1);
        ASSERT_GT(Input::GetAxis("Vertical"), 0);
        if (drop)
            bot.reset();
        else
            bot->Stop();
        RunFrames(1);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0);
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
        const Vector3 stoppedAt = heroPosition();
        RunSeconds(1.5);
        EXPECT_LT(GroundDistance(heroPosition(), stoppedAt), 1.5f) << "coasts to a stop, no more running";
        TearDown();
    }
}
