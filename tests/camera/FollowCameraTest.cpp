#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "platform/character/CameraRig.h"
#include "platform/character/FollowCamera.h"
#include "platform/character/FollowTarget.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace {
// A character that reports the move axes and records the look-turning switch.
class Walker : public Behaviour, public FollowTarget {
public:
    Vector2 move;
    // Starts true, so a false value can only have come through SetLookTurning.
    bool lookTurning = true;
    // How far the camera should back off: the tests use 0 for none and 1 for the full
    // pullBackShare.
    float pullBack = 0;
    Vector2 MoveInput() const override { return move; }
    void SetLookTurning(bool allowed) override { lookTurning = allowed; }
    float CameraPullBack() const override { return pullBack; }
};
} // namespace

class FollowCameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope;
        character = GameObject::Create("Character");
        walker = character->AddComponent<Walker>();
        // The rig is built around the walker, so the character and its component have to exist
        // first.
        rig = CameraRig::Build(walker);
        follow = rig->GetComponent<FollowCamera>();
    }
    // Heading from the camera to the character in degrees: 0 with the camera on his -z side, 90
    // with it on his -x side.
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
    // The height is added to the character's own y: 1 + 2.5 = 3.5 here, and 1 + 0.8 = 1.8 one
    // frame after the setting changes.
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
    // Half a second at an axis value of 1 turns about 60 degrees, or 120 a second.
    EXPECT_NEAR(follow->yaw(), 60, 1);
    Input::Feed::SetAxisSource("test", "Mouse X", 0);

    walker->move = {0, 1};
    RunFrames(1);
    // After one frame the return has begun, but the camera is still far from behind him, so his
    // turning stays off.
    EXPECT_FALSE(walker->lookTurning);
    EXPECT_LT(follow->yaw(), 60);
    RunSeconds(1.5);
    EXPECT_TRUE(walker->lookTurning);
    // DeltaAngle takes the short way round, so a yaw of 359 counts as 1 degree from 0.
    EXPECT_NEAR(Mathf::DeltaAngle(follow->yaw(), 0), 0, follow->settledAngle);
}

TEST_F(FollowCameraTest, WithoutIdleOrbitTheCameraOnlyFollows) {
    follow->idleOrbit = false;
    Input::Feed::SetAxisSource("test", "Mouse X", 1);
    character->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    RunSeconds(2);
    EXPECT_TRUE(walker->lookTurning);
    // The look axis is held throughout, yet the yaw ends at the character's facing.
    EXPECT_NEAR(follow->yaw(), 30, 0.5f);
}

namespace {
// looksUp is the expected result: true for mouse up without inversion or mouse down with it.
struct TiltCase {
    bool invertY;
    float mouseY;
    bool looksUp;
};

class FollowCameraTiltTest : public FollowCameraTest, public ::testing::WithParamInterface<TiltCase> {};
} // namespace

// The vertical look axis tilts the view: mouse up looks up (the camera sinks behind the character
// and stays above the ground), invert Y turns that round, and the tilt stops at its limits.
TEST_P(FollowCameraTiltTest, VerticalLookTiltsTheViewTheWayThePlayerChose) {
    const TiltCase c = GetParam();
    InputBindings bindings = InputBindings::Defaults();
    bindings.invertY = c.invertY;
    Input::SetBindings(bindings);
    walker->move = {0, 1};
    RunFrames(1);
    // Read before any vertical input is fed, as the baseline for both comparisons below.
    const float rest = follow->pitch();
    const float restHeight = rig->transform()->position().y;
    Input::Feed::SetAxisSource("test", "Mouse Y", c.mouseY);
    RunSeconds(0.1);
    // A smaller pitch looks further up. Comparing the two booleans lets the same line check either
    // direction.
    EXPECT_EQ(follow->pitch() < rest, c.looksUp);
    EXPECT_EQ(rig->transform()->position().y < restHeight, c.looksUp);
    // Whatever the tilt, the camera looks at the character's look point.
    const Vector3 lookPoint = character->transform()->position() + Vector3(0, follow->lookHeight, 0);
    EXPECT_NEAR(Vector3::Angle(rig->transform()->forward(), lookPoint - rig->transform()->position()), 0,
                0.1f);
    RunSeconds(3);
    EXPECT_NEAR(follow->pitch(), c.looksUp ? follow->minPitch : follow->maxPitch, 1e-3);
    // Even at minPitch, where the camera sinks lowest, groundClearance bounds its height.
    EXPECT_GE(rig->transform()->position().y, follow->groundClearance - 1e-3f);
    // eulerAngles can give an upward tilt as an angle near 360, and DeltaAngle treats 350 and -10
    // as equal.
    EXPECT_NEAR(Mathf::DeltaAngle(rig->transform()->eulerAngles().x, follow->pitch()), 0, 0.1f);
}

// Covers both mouse directions with and without inversion. The generated names, such as
// InvertedMouseDown, must be unique and free of spaces, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Look, FollowCameraTiltTest,
                         ::testing::Values(TiltCase{false, 1, true}, TiltCase{false, -1, false},
                                           TiltCase{true, 1, false}, TiltCase{true, -1, true}),
                         [](const auto& info) {
                             return std::string(info.param.invertY ? "Inverted" : "Normal") +
                                    (info.param.mouseY > 0 ? "MouseUp" : "MouseDown");
                         });

TEST_F(FollowCameraTest, SensitivityScalesTheTilt) {
    // Returns the change in pitch rather than the pitch itself, so the two runs need not start
    // from the same tilt. The second without vertical input lets the view settle before the start
    // is read.
    auto turnIn5Frames = [&](float sensitivity) {
        InputBindings bindings = InputBindings::Defaults();
        bindings.lookSensitivity = sensitivity;
        Input::SetBindings(bindings);
        walker->move = {0, 1};
        Input::Feed::SetAxisSource("test", "Mouse Y", 0);
        RunSeconds(1);
        const float before = follow->pitch();
        // The input is kept small and short because reaching maxPitch would cut the faster turn
        // off and spoil the 2:1 ratio.
        Input::Feed::SetAxisSource("test", "Mouse Y", -0.5f);
        RunFrames(5);
        return follow->pitch() - before;
    };
    const float normal = turnIn5Frames(1);
    EXPECT_GT(normal, 0);
    EXPECT_NEAR(turnIn5Frames(2), 2 * normal, 1e-3);
}

// A wall run or a swing backs the camera off, easing out and in again rather than jumping.
TEST_F(FollowCameraTest, PullBackEasesTheCameraOutAndBack) {
    walker->move = {0, 1};
    // Each call also advances one frame, so firstStep is the distance exactly one frame after the
    // pull-back is set.
    auto reach = [&] {
        RunFrames(1);
        return Vector3::Distance(rig->transform()->position(),
                                 character->transform()->position() + Vector3(0, follow->lookHeight, 0));
    };
    const float rest = reach();
    walker->pullBack = 1;
    const float firstStep = reach();
    EXPECT_GT(firstStep, rest);
    // At least 0.1 short of the full distance, which a camera that jumped would reach at once.
    EXPECT_LT(firstStep, rest * (1 + follow->pullBackShare) - 0.1f);
    RunSeconds(1);
    EXPECT_NEAR(reach(), rest * (1 + follow->pullBackShare), 1e-3);
    walker->pullBack = 0;
    RunSeconds(1);
    EXPECT_NEAR(reach(), rest, 1e-3);
}

namespace {
struct WallCase {
    const char* name;
    bool trigger;
    int layer;
    bool blocks;
};
} // namespace

// A slab 2 m behind the standing character, square across the camera's line (which runs back
// along -z from his head): solid scenery stops the camera in front of it, anything else does not.
TEST_F(FollowCameraTest, CameraKeepsInFrontOfSolidSceneryBehindTheCharacter) {
    // Straight-line distance from the look point to an unblocked camera: the hypotenuse of the
    // distance behind and the height above that point.
    const float fullReach =
        std::sqrt(follow->distance * follow->distance +
                  (follow->height - follow->lookHeight) * (follow->height - follow->lookHeight));
    const WallCase cases[] = {
        {"no wall", false, LayerMask::Default, false},
        {"solid wall", false, LayerMask::Default, true},
        {"climbable wall", false, LayerMask::Climb, true},
        {"trigger", true, LayerMask::Default, false},
        {"hit volume", false, LayerMask::IgnoreRaycast, false},
        {"pedestrian", false, LayerMask::Pedestrians, false},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* wall = nullptr;
        if (std::string(c.name) != "no wall") {
            ConstructionScope scope;
            wall = GameObject::Create("Wall");
            wall->layer = c.layer;
            wall->transform()->SetPosition(Vector3(0, 2, -2));
            auto* box = wall->AddComponent<BoxCollider>();
            box->SetSize({6, 6, 0.2f});
            box->SetIsTrigger(c.trigger);
        }
        // Hands the new wall's position to the physics world before the camera looks for
        // obstacles.
        Physics::SyncTransforms();
        RunFrames(2);
        const float z = rig->transform()->position().z;
        if (c.blocks) {
            // The slab is 0.2 thick and centred at z = -2, so its near face is at -1.9. The camera
            // must stay a further collisionRadius in front of that.
            EXPECT_GT(z, -2 + 0.1f + follow->collisionRadius - 1e-3f);
            EXPECT_LT(follow->reach(), fullReach);
        } else {
            EXPECT_NEAR(follow->reach(), fullReach, 1e-3);
        }
        if (wall) Object::Destroy(wall);
        // Gives the camera time to ease back to full reach; otherwise a blocking case would
        // shorten the reach seen by the next one.
        RunSeconds(2);
    }
}

// Once the wall is gone the camera eases back out rather than jumping.
TEST_F(FollowCameraTest, CameraEasesBackOutWhenTheWayClears) {
    GameObject* wall = nullptr;
    {
        ConstructionScope scope;
        wall = GameObject::Create("Wall");
        wall->transform()->SetPosition(Vector3(0, 2, -1.5f));
        wall->AddComponent<BoxCollider>()->SetSize({6, 6, 0.2f});
    }
    Physics::SyncTransforms();
    RunFrames(2);
    const float blocked = follow->reach();
    Object::Destroy(wall);
    RunFrames(2);
    // Two frames after the wall goes, the reach has grown by less than 0.5, so the camera is
    // easing and has not jumped.
    EXPECT_GT(follow->reach(), blocked);
    EXPECT_LT(follow->reach(), blocked + 0.5f);
    RunSeconds(3);
    EXPECT_GT(follow->reach(), 4.5f);
}
