#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "adversaries/AICharacterControl.h"
#include "content/ContentScenes.h"
#include "content/level1/Level1Streets.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"

// The gameplay scene headless for two minutes of game time: every pedestrian stays on the mesh,
// never stands still for more than ten seconds and never sinks below the ground under him.
class PedestriansScenario : public EngineFixture {};

TEST_F(PedestriansScenario, TwoMinutesOnTheSidewalksOfLevel1) {
    ContentScenes::RegisterAll();
    ASSERT_TRUE(SceneManager::LoadNow("Level1"));
    const std::vector<GameObject*> people = GameObject::FindGameObjectsWithTag("Human");
    ASSERT_EQ(people.size(), static_cast<size_t>(Level1Streets::kPedestrians));

    struct Watch {
        Vector3 last;
        double stillSince = 0;
        double longestStill = 0;
    };
    std::vector<Watch> watch(people.size());
    for (size_t i = 0; i < people.size(); ++i)
        watch[i].last = people[i]->transform()->position();
    int offMesh = 0, belowGround = 0;
    const int frames = static_cast<int>(120 / clock.frameTime);
    for (int f = 0; f < frames; ++f) {
        RunFrames(1);
        const double now = Time::timeAsDouble();
        for (size_t i = 0; i < people.size(); ++i) {
            const Vector3 at = people[i]->transform()->position();
            Watch& w = watch[i];
            if (Vector3::Distance(at, w.last) > 0.01f) w.stillSince = now;
            w.longestStill = std::max(w.longestStill, now - w.stillSince);
            w.last = at;
            if (f % 50 != 0) continue;
            if (!people[i]->GetComponent<NavMeshAgent>()->isOnNavMesh()) ++offMesh;
            RaycastHit ground;
            // Ground within a step below the feet, and none above them by more than a stair's rise (the
            // mesh runs a flight of steps as a slope).
            if (!Physics::Raycast(at + Vector3(0, 0.5f, 0), Vector3::down(), ground, 1.0f, LayerMask::Ground,
                                  QueryTriggerInteraction::Ignore) ||
                ground.point.y > at.y + 0.25f) {
                ++belowGround;
                ADD_FAILURE() << "below ground at " << at.x << " " << at.y << " " << at.z;
            }
        }
    }
    double longest = 0;
    for (size_t i = 0; i < watch.size(); ++i) {
        longest = std::max(longest, watch[i].longestStill);
        if (watch[i].longestStill > 10) {
            ADD_FAILURE() << "still for " << watch[i].longestStill << " s, last at " << watch[i].last.x
                          << ", " << watch[i].last.z;
        }
    }
    EXPECT_EQ(offMesh, 0);
    EXPECT_EQ(belowGround, 0);
    EXPECT_LT(longest, 10.0);
    EXPECT_EQ(AICharacterControl::corpseCount(), 0);
}
