#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EngineFixture.h"
#include "adversaries/AICharacterControl.h"
#include "content/level1/Level1Streets.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleController.h"

// A street running east-west, 6 m of road between two sidewalks, and a car standing across the
// middle of it where a walker crosses from the north sidewalk to the south one.
class PedestrianCarWaitTest : public EngineFixture {
protected:
    static constexpr float kHalfRoad = 3;
    static constexpr float kCarHalfWidth = 0.9f;
    static constexpr float kCarHalfLength = 2.15f;

    void SetUp() override {
        EngineFixture::SetUp();
        Slab("Road", 0, 2 * kHalfRoad)->AddComponent<NavMeshArea>()->area = NavMeshArea::Road;
        Slab("NorthSidewalk", kHalfRoad + 4, 8);
        Slab("SouthSidewalk", -kHalfRoad - 4, 8);
        NavMesh::Bake();
        car = GameObject::Create("Car");
        car->tag = "Vehicle";
        car->transform()->SetPosition({0, 0, 0});
        car->transform()->SetEulerAngles({0, 90, 0});
        auto* box = car->AddComponent<BoxCollider>();
        box->SetSize({2 * kCarHalfWidth, 1.0f, 2 * kCarHalfLength});
        box->SetCenter({0, 0.5f, 0});
        car->AddComponent<VehicleController>();
    }
    GameObject* Slab(const char* name, float z, float depth) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition({0, -0.5f, z});
        g->transform()->SetLocalScale({40, 1, depth});
        g->AddComponent<BoxCollider>();
        return g;
    }
    // How far the walker's capsule is from the car's body, on the ground.
    float Gap(const AICharacterControl& person) const {
        const Vector3 p = person.transform()->position() - car->transform()->position();
        // The car faces east: its length runs along x.
        const float ox = std::max(std::fabs(p.x) - kCarHalfLength, 0.0f);
        const float oz = std::max(std::fabs(p.z) - kCarHalfWidth, 0.0f);
        return std::sqrt(ox * ox + oz * oz) - 0.28f;
    }
    GameObject* car = nullptr;
};

// Whether he starts on the sidewalk or already out on the road, the walker whose way runs through
// the standing car waits short of it and never walks into it; once it has driven on, he walks on.
TEST_F(PedestrianCarWaitTest, AWalkerWaitsForACarStandingInHisWayThenWalksOn) {
    struct Row {
        const char* from;
        float startZ;
    };
    for (const Row& row : {Row{"the kerb", kHalfRoad + 1}, Row{"the road", 2.2f}}) {
        SCOPED_TRACE(row.from);
        TearDown();
        SetUp();
        AICharacterControl* person = nullptr;
        {
            ConstructionScope scope;
            person = Level1Streets::BuildPedestrian({0.3f, 0, row.startZ}, 180, 3);
        }
        RunFrames(2);
        ASSERT_TRUE(person->agent()->SetDestination({0.3f, 0, -kHalfRoad - 2}));
        float closest = 1e9f;
        for (int frame = 0; frame < static_cast<int>(3.5 / clock.frameTime); ++frame) {
            RunFrames(1);
            closest = std::min(closest, Gap(*person));
        }
        EXPECT_GT(closest, 0.2f) << "walked into the car";
        EXPECT_GT(person->transform()->position().z, 0) << "went round or through the car";

        const Vector3 waited = person->transform()->position();
        car->transform()->SetPosition({30, 0, 0});
        RunSeconds(4);
        EXPECT_GT(Vector3::Distance(person->transform()->position(), waited), 2.0f)
            << "walks on once the car has gone";
        EXPECT_FALSE(person->dead());
    }
}
