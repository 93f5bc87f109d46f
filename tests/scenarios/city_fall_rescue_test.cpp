#include <cmath>

#include "Level1Scenario.h"
#include "content/ContentScenes.h"
#include "content/level1/CityLayout.h"
#include "hero/HeroCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

// The full city headless: a hero who leaves the world, below it or past its edge, is back on a
// street within a step and stands there.
class CityFallRescueScenario : public Level1Scenario {
protected:
    void SetUp() override {
        Level1Scenario::SetUp();
        if (HasFatalFailure()) return;
        RunFrames(5);
    }

    void PlaceAt(const Vector3& p) {
        heroObject->transform()->SetPosition(p);
        heroObject->GetComponent<Rigidbody>()->SetPosition(p);
        heroObject->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, -40, 0));
    }
};

TEST_F(CityFallRescueScenario, BackOnTheNearestStreetFromBelowOrBeyond) {
    const CityLayout& city = CityLayout::Get();
    struct Case {
        Vector3 from;
        Vector3 street;
    };
    const Case cases[] = {
        // Under the park: the nearest centre line is the district's south street.
        {{3, CityLayout::kFloorHeight - 5, -20}, {3, 0, -26}},
        // Past the east barrier, level with the first district street north of the centre.
        {{city.max.x + 20, 8, 26}, {CityLayout::StreetX(CityLayout::kStreetsX - 1), 0, 26}},
    };
    for (const Case& c : cases) {
        PlaceAt(c.from);
        RunFrames(1);
        const Vector3 at = heroObject->transform()->position();
        EXPECT_NEAR(at.x, c.street.x, 0.05f);
        EXPECT_NEAR(at.z, c.street.z, 0.05f);
        EXPECT_LT(at.y, 1.0f);
        RunFrames(50);
        const Vector3 rest = heroObject->transform()->position();
        EXPECT_NEAR(rest.y, 0, 0.1f) << "stands on the street";
        EXPECT_TRUE(heroObject->GetComponent<HeroCtrl>()->Grounded());
    }
}
