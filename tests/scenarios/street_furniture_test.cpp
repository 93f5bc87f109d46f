#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Level1Scenario.h"
#include "content/ContentScenes.h"
#include "content/level1/CityLayout.h"
#include "content/level1/StreetFurniture.h"
#include "hero/HeroCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"

// The gameplay scene headless: the hero runs along the pavement at a lamp post and stops against
// it, offered no climb, while beside it he runs on.
class StreetFurnitureScenario : public Level1Scenario {
protected:
    void SetUp() override {
        Level1Scenario::SetUp();
        if (HasFatalFailure()) return;
    }
    // Where the hero is after running straight ahead (+z) for two seconds from `from`.
    Vector3 RunFrom(const Vector3& from) {
        heroObject->transform()->SetPosition(from);
        Physics::SyncTransforms();
        InputScript script = InputScript::Parse(R"([{"t": 0, "axis": "Vertical", "value": 1}])", "run.json");
        const double start = Time::unscaledTimeAsDouble();
        for (int frame = 0; frame < 100; ++frame) {
            script.ApplyDue(Time::unscaledTimeAsDouble() - start);
            RunFrames(1);
        }
        return heroObject->transform()->position();
    }
};

TEST_F(StreetFurnitureScenario, HeroBumpsIntoALampPostAndRunsOnBesideIt) {
    // The nearest lamp ahead of the start, at the park's kerb.
    const Vector3 start = heroObject->transform()->position();
    const std::vector<StreetFurniture::Item> items = StreetFurniture::Layout(CityLayout::Get());
    const StreetFurniture::Item* lamp = nullptr;
    for (const StreetFurniture::Item& item : items)
        if (item.kind == StreetFurniture::Kind::Lamp && item.position.z > start.z + 3 &&
            std::fabs(item.position.x - start.x) < 6 && (!lamp || item.position.z < lamp->position.z))
            lamp = &item;
    ASSERT_NE(lamp, nullptr);
    const Vector3 blocked = RunFrom(lamp->position + Vector3(0, 0, -2.5f));
    EXPECT_NEAR(blocked.z, lamp->position.z - 0.1f - 0.3f, 0.1f) << "stopped by the post";
    EXPECT_NEAR(blocked.x, lamp->position.x, 0.2f);
    EXPECT_FALSE(heroObject->GetComponent<HeroCtrl>()->climbButton->activeSelf())
        << "a post is no wall to climb";
    const Vector3 clear = RunFrom(lamp->position + Vector3(1.5f, 0, -2.5f));
    EXPECT_GT(clear.z, lamp->position.z + 3) << "ran on past it";
}
