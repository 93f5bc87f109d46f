#include <cmath>

#include "EngineFixture.h"
#include "platform/character/CameraRig.h"
#include "platform/character/FollowCamera.h"
#include "platform/character/FollowTarget.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace {
// A character that reports the move axes and records the look-turning switch.
class Walker : public Behaviour, public FollowTarget {
public:
    Vector2 move;
    bool lookTurning = true;
    Vector2 MoveInput() const override { return move; }
    void SetLookTurning(bool allowed) override { lookTurning = allowed; }
};
} // namespace

class FollowCameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope;
        character = GameObject::Create("Character");
        walker = character->AddComponent<Walker>();
        rig = CameraRig::Build(walker);
        follow = rig->GetComponent<FollowCamera>();
    }
    float CameraYaw() const {
        const Vector3 back = character->transform()->position() - rig->transform()->position();
        return std::atan2(back.x, back.z) * Mathf::Rad2Deg;
    }

    GameObject* character = nullptr;
    Walker* walker = nullptr;
    GameObject* rig = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, RigIsTheMainCameraBehindAndAboveAtTheSetHeight) {
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), rig);
    walker->move = {0, 1};
    character->transform()->SetPosition(Vector3(2, 1, 3));
    RunFrames(1);
    EXPECT_NEAR(rig->transform()->position().y, 1 + 2.5f, 1e-4);
    EXPECT_NEAR(CameraYaw(), 0, 1e-3);
    follow->height = 0.8f;
    RunFrames(1);
    EXPECT_NEAR(rig->transform()->position().y, 1 + 0.8f, 1e-4);
}

// Standing still, the look axis circles the camera and the character's own turning is off; once he
// moves the camera eases back behind him and hands the turning back.
TEST_F(FollowCameraTest, IdleOrbitCirclesTheStandingCharacterThenHandsTurningBack) {
    Input::Feed::SetAxisSource("test", "Mouse X", 1);
    RunSeconds(0.5);
    EXPECT_FALSE(walker->lookTurning);
    EXPECT_NEAR(follow->yaw(), 60, 1);
    Input::Feed::SetAxisSource("test", "Mouse X", 0);

    walker->move = {0, 1};
    RunFrames(1);
    EXPECT_FALSE(walker->lookTurning);
    EXPECT_LT(follow->yaw(), 60);
    RunSeconds(1.5);
    EXPECT_TRUE(walker->lookTurning);
    EXPECT_NEAR(Mathf::DeltaAngle(follow->yaw(), 0), 0, follow->settledAngle);
}

TEST_F(FollowCameraTest, WithoutIdleOrbitTheCameraOnlyFollows) {
    follow->idleOrbit = false;
    Input::Feed::SetAxisSource("test", "Mouse X", 1);
    character->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    RunSeconds(2);
    EXPECT_TRUE(walker->lookTurning);
    EXPECT_NEAR(follow->yaw(), 30, 0.5f);
}
