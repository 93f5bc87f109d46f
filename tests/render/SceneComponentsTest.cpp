// Renderer-side components that work without a window: camera choice, skeleton limbs, lines.
#include <string>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkeletonRenderer.h"

namespace {
class SceneComponentsTest : public EngineFixture {};

// A new camera is enabled from the start, so the order of creation is also the order of enabling
// that settles ties.
Camera* AddCamera(const char* name, float depth) {
    Camera* c = GameObject::Create(name)->AddComponent<Camera>();
    c->depth = depth;
    return c;
}

TEST_F(SceneComponentsTest, TheHighestDepthCameraRendersAndTheLastEnabledWinsATie) {
    Camera* world = AddCamera("World", 0);
    Camera* overlay = AddCamera("Cutscene", 0);
    Camera* low = AddCamera("Low", -1);
    EXPECT_EQ(Camera::current(), overlay);
    // Switching off and on again makes World the last one enabled, so it takes the tie at depth 0
    // from Cutscene.
    world->SetEnabled(false);
    world->SetEnabled(true);
    EXPECT_EQ(Camera::current(), world);
    low->SetEnabled(false);
    low->SetEnabled(true);
    EXPECT_EQ(Camera::current(), world) << "a lower depth never takes over";
    // Deactivating the object takes its camera out just as disabling the camera does, and the
    // choice falls back to the next in line.
    world->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::current(), overlay);
    overlay->SetEnabled(false);
    EXPECT_EQ(Camera::current(), low);
    Object::Destroy(low->gameObject());
    RunFrames(1);
    EXPECT_EQ(Camera::current(), nullptr);
}

TEST_F(SceneComponentsTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    // Depth plays no part here: without the tag, even a camera at depth 5 is not the main one.
    AddCamera("Other", 5);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* tagged = AddCamera("Main", 0);
    // The tag is set after the camera was enabled and must still be noticed.
    tagged->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
}

TEST_F(SceneComponentsTest, ScreenPointsRoundTripThroughTheCamera) {
    Camera* c = AddCamera("Main", 0);
    c->transform()->SetPosition({1, 2, -3});
    c->transform()->LookAt(Vector3{0, 0, 4});
    const Vector3 target{0.5f, 0.2f, 4};
    const Vector3 screen = c->WorldToScreenPoint(target);
    EXPECT_GT(screen.z, 0);
    // The direction starts at the camera, so it is compared with the target minus the camera's
    // position, not with the target itself.
    const Vector3 dir = c->ScreenPointToDirection(screen);
    EXPECT_NEAR(Vector3::Angle(dir, target - c->transform()->position()), 0, 0.05f);
    EXPECT_LT(c->WorldToScreenPoint({1, 2, -10}).z, 0) << "behind the camera";
}

// Hips -> spine -> head, hips -> leg -> foot, a sword in the hand that is not a bone, and an
// inactive bone that is not drawn.
TEST_F(SceneComponentsTest, SkeletonDrawsALimbPerBonePairAndABallForTheHead) {
    GameObject* hero = GameObject::Create("Hero");
    // Positions are relative to the parent, so heights add up: hips at 1, spine at 1.5, head at
    // 1.9.
    auto bone = [](const char* name, GameObject* parent, Vector3 local) {
        GameObject* b = GameObject::Create(name, parent);
        b->transform()->SetLocalPosition(local);
        return b;
    };
    GameObject* hips = bone(SkeletonRenderer::kHipBone, hero, {0, 1, 0});
    GameObject* spine = bone("mixamorig:Spine", hips, {0, 0.5f, 0});
    bone("mixamorig:HeadTop_End", bone("mixamorig:Head", spine, {0, 0.4f, 0}), {0, 0.2f, 0});
    GameObject* leg = bone("mixamorig:LeftUpLeg", hips, {0.1f, -0.5f, 0});
    GameObject* foot = bone("mixamorig:LeftFoot", leg, {0, -0.5f, 0});
    // Hangs from a bone and has a mesh of its own; if it were taken for a bone, a fifth capsule
    // would be counted.
    bone("Sword", foot, {0, 0, 0.3f})->AddComponent<MeshRenderer>(Mesh::Box());
    bone("mixamorig:RightUpLeg", hips, {-0.1f, -0.5f, 0})->SetActive(false);
    SkeletonRenderer* skeleton = hero->AddComponent<SkeletonRenderer>();

    std::vector<SkeletonRenderer::Limb> limbs;
    skeleton->CollectLimbs(limbs);
    int capsules = 0, balls = 0;
    for (const auto& limb : limbs) {
        // Limbs point to the shared primitive meshes, so comparing addresses tells capsules from
        // balls; each match adds 1.
        capsules += limb.mesh == Mesh::Capsule().get();
        balls += limb.mesh == Mesh::Sphere().get();
    }
    // hips-spine, spine-head, hips-leg, leg-foot; the head's own child is inside the ball.
    EXPECT_EQ(capsules, 4);
    EXPECT_EQ(balls, 1);
    // The spine limb runs from the hips (y 1) to the spine (y 1.5) and stands upright.
    const auto& spineLimb = limbs.front().model;
    // Column 3 of the matrix is the position, halfway between 1 and 1.5. Column 1 holds the
    // upright scale: the capsule mesh is 2 high, so a limb of 0.5 needs 0.25.
    EXPECT_NEAR(spineLimb[3][1], 1.25f, 1e-4f);
    EXPECT_NEAR(spineLimb[1][1], 0.25f, 1e-4f);
}

TEST_F(SceneComponentsTest, DebugLinesAreDroppedWithoutAWindow) {
    // The line must be dropped when it is added, not stored until a window appears.
    DebugLines::Add(Vector3::zero(), Vector3::one(), Color::red());
    EXPECT_TRUE(DebugLines::vertices().empty());
}
} // namespace
