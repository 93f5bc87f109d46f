/*
 * Checks where a MissionShot stands and looks: it glides from one point to another over its
 * duration, faces its focus, and is moved in front of a solid collider on the line to that focus,
 * but not of a trigger.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "content/level1/MissionShot.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

class MissionShotTest : public EngineFixture {
protected:
    MissionShot* MakeShot(const Vector3& from, const Vector3& to) {
        auto* shot = GameObject::Create("shot")->AddComponent<MissionShot>();
        shot->from = from;
        shot->to = to;
        shot->focus = {0, 1, 0};
        shot->duration = 1;
        return shot;
    }
    void Wall(const Vector3& center, const Vector3& size) {
        Box("wall", center, size);
        // Queries see the new collider only where physics has it, so it is synced before the
        // shot's first frame.
        Physics::SyncTransforms();
    }
};

TEST_F(MissionShotTest, GlidesToItsEndAndLooksAtTheFocus) {
    MissionShot* shot = MakeShot({-10, 5, -10}, {10, 5, -10});
    // Half a second longer than the duration, so the glide is over and the shot must rest exactly
    // on its end.
    RunSeconds(1.5);
    EXPECT_EQ(shot->transform()->position(), Vector3(10, 5, -10));
    Vector3 toFocus = (shot->focus - shot->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(shot->transform()->forward(), toFocus), 0.999f);
}

TEST_F(MissionShotTest, StaysInFrontOfABuildingBetweenItAndTheFocus) {
    Wall({0, 5, -6}, {40, 10, 2}); // front face at z = -5
    // The two ends are the same, so only the wall can move the camera.
    MissionShot* shot = MakeShot({0, 1, -20}, {0, 1, -20});
    RunFrames(2);
    // The near face is at -6 + 1 = -5, and the shot stands half a unit beyond it, towards the
    // focus.
    EXPECT_NEAR(shot->transform()->position().z, -4.5f, 1e-3f);
    EXPECT_NEAR(shot->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(MissionShotTest, TriggersDoNotPushTheCamera) {
    GameObject* volume = GameObject::Create("volume");
    volume->AddComponent<BoxCollider>()->SetSize({40, 10, 2});
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    volume->transform()->SetPosition({0, 5, -6});
    Physics::SyncTransforms();
    MissionShot* shot = MakeShot({0, 1, -20}, {0, 1, -20});
    RunFrames(2);
    EXPECT_NEAR(shot->transform()->position().z, -20.0f, 1e-3f);
}
