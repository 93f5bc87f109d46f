#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "adversaries/AICharacterControl.h"
#include "content/ContentScenes.h"
#include "content/level1/Level1Streets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

// The gameplay scene headless for two minutes of game time: every pedestrian stays on the mesh,
// never stands still for more than ten seconds and never sinks below the ground under him.
class PedestriansScenario : public EngineFixture {};

TEST_F(PedestriansScenario, TwoMinutesOnTheSidewalksOfLevel1) {
    ContentScenes::RegisterAll();
    ASSERT_TRUE(SceneManager::LoadNow("Level1"));
    // Traffic may run some over; they leave the count and are not watched from then on.
    std::vector<Ref<AICharacterControl>> people;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Human"))
        people.emplace_back(g->GetComponent<AICharacterControl>());
    ASSERT_EQ(people.size(), static_cast<size_t>(Level1Streets::kPedestrians));

    struct Watch {
        Vector3 last;
        double stillSince = 0;
        double longestStill = 0;
    };
    std::vector<Watch> watch(people.size());
    for (size_t i = 0; i < people.size(); ++i)
        watch[i].last = people[i]->transform()->position();
    int alive = 0;
    int offMesh = 0, belowGround = 0;
    // The ground itself: cars and people passing over a pedestrian are not his ground.
    const int kStatic = LayerMask::Ground & ~LayerMask::Of({LayerMask::Cars, LayerMask::Pedestrians});
    const int frames = static_cast<int>(120 / clock.frameTime);
    for (int f = 0; f < frames; ++f) {
        RunFrames(1);
        const double now = Time::timeAsDouble();
        for (size_t i = 0; i < people.size(); ++i) {
            if (!people[i]) continue;
            const Vector3 at = people[i]->transform()->position();
            Watch& w = watch[i];
            // Stuck: not half a metre from where he was, for all that time.
            if (Vector3::Distance(at, w.last) > 0.5f) {
                w.stillSince = now;
                w.last = at;
            }
            w.longestStill = std::max(w.longestStill, now - w.stillSince);
            if (f % 50 != 0) continue;
            if (!people[i]->agent()->isOnNavMesh()) ++offMesh;
            RaycastHit ground;
            // Ground within a step below the feet, and none above them by more than a stair's rise (the
            // mesh runs a flight of steps as a slope).
            if (!Physics::Raycast(at + Vector3(0, 0.5f, 0), Vector3::down(), ground, 1.0f, kStatic,
                                  QueryTriggerInteraction::Ignore) ||
                ground.point.y > at.y + 0.25f) {
                ++belowGround;
                ADD_FAILURE() << "below ground at " << at.x << " " << at.y << " " << at.z;
            }
        }
    }
    double longest = 0;
    for (size_t i = 0; i < watch.size(); ++i) {
        if (!people[i]) continue;
        ++alive;
        longest = std::max(longest, watch[i].longestStill);
        if (watch[i].longestStill > 10) {
            ADD_FAILURE() << "still for " << watch[i].longestStill << " s, last at " << watch[i].last.x
                          << ", " << watch[i].last.z;
        }
    }
    EXPECT_EQ(offMesh, 0);
    EXPECT_EQ(belowGround, 0);
    EXPECT_LT(longest, 10.0);
    EXPECT_GT(alive, Level1Streets::kPedestrians * 3 / 4);
}
