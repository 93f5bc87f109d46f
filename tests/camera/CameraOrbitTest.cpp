/*
 * Drives CameraOrbit with simulated axes, mouse buttons and pointer moves, then reads the camera's
 * transform to see where the orbit put it. The fixture builds a target and a camera pitched 20
 * degrees, and hands the target to the orbit. Tests feed input first and then run frames, since
 * the camera reacts only as frames pass. A fed axis holds its value until it is fed again, so one
 * call drives many frames.
 */
#include "camera/CameraOrbit.h"
#include "EngineFixture.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class CameraOrbitTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope;
        target = GameObject::Create("Target");
        cameraObject = GameObject::Create("Camera");
        cameraObject->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
        orbit = cameraObject->AddComponent<CameraOrbit>();
        orbit->target = target->transform();
    }
    static void Axis(const char* name, float value) { Input::Feed::SetAxisSource("test", name, value); }
    Vector3 Euler() const { return cameraObject->transform()->eulerAngles(); }
    // Measured from the point the camera circles, targetHeight above the target, not from the
    // target's origin.
    float Distance() const {
        return Vector3::Distance(cameraObject->transform()->position(),
                                 target->transform()->position() + Vector3(0, orbit->targetHeight, 0));
    }

    GameObject* target = nullptr;
    GameObject* cameraObject = nullptr;
    CameraOrbit* orbit = nullptr;
};

TEST(CameraOrbitClampTest, ClampAngleWrapsOnceThenLimits) {
    // Only one turn of 360 is added or taken off before limiting: -370 becomes -10, while -730
    // stops at -370. Angles within a full turn are not wrapped, so 200 stays 200 rather than
    // becoming -160.
    const struct {
        float angle, min, max, expected;
    } rows[] = {
        {30, -80, 80, 30},  {100, -80, 80, 80},        {-100, -80, 80, -80},  {-370, -80, 80, -10},
        {370, -80, 80, 10}, {-730, -1000, 1000, -370}, {200, -360, 360, 200},
    };
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(CameraOrbit::ClampAngle(row.angle, row.min, row.max), row.expected) << row.angle;
}

TEST_F(CameraOrbitTest, CirclesTheTargetAtItsHeightAndDistance) {
    target->transform()->SetPosition(Vector3(3, 0, 4));
    RunFrames(1);
    EXPECT_NEAR(Euler().x, 20, 1e-3);
    // The distance eases in from the start distance; it starts at `distance`.
    EXPECT_NEAR(Distance(), 10, 1e-3);
    const Vector3 toCamera = cameraObject->transform()->position() - (Vector3(3, 1.7f, 4));
    EXPECT_NEAR(Vector3::Angle(toCamera, Quaternion::Euler(20, 0, 0) * Vector3::back()), 0, 0.1f);
}

TEST_F(CameraOrbitTest, WithoutATargetTheCameraStays) {
    orbit->target = nullptr;
    cameraObject->transform()->SetPosition(Vector3(1, 2, 3));
    // With a target set, this drag would turn the view; here it must have no effect.
    Axis("Mouse X", 1);
    Input::Feed::MouseButton(0, true);
    RunFrames(5);
    EXPECT_EQ(cameraObject->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NEAR(Euler().y, 0, 1e-3);
}

TEST_F(CameraOrbitTest, DraggingTurnsTheViewAndPitchStaysWithinItsLimits) {
    Input::Feed::MouseButton(0, true);
    Axis("Mouse X", 1);
    RunFrames(10);
    // Ten frames at 4 degrees each for an axis value of 1.
    EXPECT_NEAR(Euler().y, 40, 1e-2);
    Axis("Mouse X", 0);
    Axis("Mouse Y", -5);
    RunFrames(20);
    EXPECT_NEAR(Euler().x, 80, 1e-2);
    Axis("Mouse Y", 5);
    RunFrames(40);
    // eulerAngles reports a pitch of -80 as 280.
    EXPECT_NEAR(Euler().x, 360 - 80, 1e-2);
}

// A drag that starts on a control leaves the camera completely still, even while the target moves.
TEST_F(CameraOrbitTest, DragOverTheInterfaceLeavesTheCameraStill) {
    // One frame puts the camera into its orbit before the panel exists, so the exact comparisons
    // below start from a settled position.
    RunFrames(1);
    {
        ConstructionScope scope;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = GameObject::Create("Panel", canvas);
        panel->AddComponent<RectTransform>()->Stretch();
        panel->AddComponent<Image>();
    }
    // The pointer has to be over the stretched panel before the button goes down, so that the drag
    // starts on a control.
    EventSystem::PointerMove(EventSystem::kMouse, Vector2(100, 100));
    const Vector3 position = cameraObject->transform()->position();
    const Vector3 euler = Euler();
    Input::Feed::MouseButton(0, true);
    Axis("Mouse X", 1);
    Axis("Mouse ScrollWheel", 1);
    target->transform()->SetPosition(Vector3(5, 0, 5));
    RunFrames(10);
    EXPECT_EQ(cameraObject->transform()->position(), position);
    EXPECT_EQ(Euler(), euler);
}

// The zoom step is proportional to the distance; the distance stays within its limits.
TEST_F(CameraOrbitTest, ZoomKeepsTheDistanceWithinItsLimits) {
    Axis("Mouse ScrollWheel", 1);
    RunSeconds(3);
    EXPECT_NEAR(Distance(), orbit->minDistance, 0.01f);
    Axis("Mouse ScrollWheel", -1);
    RunSeconds(3);
    EXPECT_NEAR(Distance(), orbit->maxDistance, 0.01f);
}

// Moving without dragging eases the yaw toward the target's facing at rate 3; dragging never does.
TEST_F(CameraOrbitTest, YawEasesBehindAMovingTargetOnlyWithoutADrag) {
    target->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // The Vertical axis is what counts as moving here; the target stays in place and only faces 90
    // degrees.
    Axis("Vertical", 1);
    Input::Feed::MouseButton(0, true);
    RunFrames(25);
    EXPECT_NEAR(Euler().y, 0, 1e-3);
    Input::Feed::MouseButton(0, false);
    RunFrames(1);
    // One 0.02 s frame at rate 3 closes 6% of the gap, 5.4 degrees. Each later frame closes the
    // same share of what is left, so a second later the yaw is near 86 and still short of 90.
    EXPECT_NEAR(Euler().y, 90 * 0.06f, 1e-2);
    RunSeconds(1);
    EXPECT_NEAR(Euler().y, 90, 5);
    EXPECT_LT(Euler().y, 90);
}
