#include <cmath>
#include <string>

#include "WindowFixture.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BodyMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkeletonRenderer.h"

namespace {
using B = HumanBodyBones;

// The volume a closed surface encloses, positive when its triangles face outward.
float SignedVolume(const BodyMesh& mesh) {
    double volume = 0;
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const auto& a = v[t[i]].position;
        const auto& b = v[t[i + 1]].position;
        const auto& c = v[t[i + 2]].position;
        const Vector3 pa(a[0], a[1], a[2]), pb(b[0], b[1], b[2]), pc(c[0], c[1], c[2]);
        volume += Vector3::Dot(pa, Vector3::Cross(pb, pc)) / 6.0;
    }
    return static_cast<float>(volume);
}

TEST(BodyMeshTest, AClosedOutwardBodyOfAPersonsVolumeThatGrowsWithTheBuild) {
    const auto body = BodyMesh::For({});
    // Overlapping parts count twice where they meet; a person is about 0.07 m3.
    const float volume = SignedVolume(*body);
    EXPECT_GT(volume, 0.05f);
    EXPECT_LT(volume, 0.14f);
    EXPECT_EQ(BodyMesh::For({}), body) << "one mesh for every character of a build";

    HumanoidProportions tall;
    for (float* length :
         {&tall.hipWidth, &tall.pelvis, &tall.spine, &tall.chest, &tall.neck, &tall.head, &tall.shoulderWidth,
          &tall.upperArm, &tall.lowerArm, &tall.hand, &tall.upperLeg, &tall.lowerLeg, &tall.foot})
        *length *= 1.2f;
    EXPECT_NEAR(SignedVolume(*BodyMesh::For(tall)) / volume, 1.2f * 1.2f * 1.2f, 0.05f);
    EXPECT_NEAR(SignedVolume(*BodyMesh::For({}, 1.3f)) / volume, 1.3f * 1.3f, 0.1f) << "girth widens only";

    for (const BodyMesh::Vertex& vertex : body->vertices()) {
        ASSERT_GE(vertex.weight, 0.0f);
        ASSERT_LE(vertex.weight, 1.0f);
        for (float bone : vertex.bones)
            ASSERT_TRUE(bone >= 0 && bone < kHumanBoneCount);
        ASSERT_TRUE(vertex.region >= 0 && vertex.region < BodyLook::kRegions);
    }
}

// Each coarser cut is still a closed outward body of nearly the same volume (one that shrank would
// thin the people as they walk away), from well under the finer cut's triangles.
TEST(BodyMeshTest, CoarserCutsKeepTheBodyClosedAndItsVolume) {
    const auto near = BodyMesh::For({});
    const float volume = SignedVolume(*near);
    const BodyMesh* finer = near.get();
    for (BodyMesh::Detail detail :
         {BodyMesh::Detail::Far, BodyMesh::Detail::Distant, BodyMesh::Detail::Tiny}) {
        const auto coarse = BodyMesh::For({}, 1, detail);
        EXPECT_EQ(coarse->detail(), detail);
        EXPECT_NEAR(SignedVolume(*coarse) / volume, 1.0f, 0.25f) << static_cast<int>(detail);
        EXPECT_LT(coarse->triangles().size() * 3, finer->triangles().size() * 2) << static_cast<int>(detail);
        finer = coarse.get();
    }
}

// A skinned figure on a dark ground, seen from the front.
class SkinnedBodyTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        person = GameObject::Create("Person");
        skeleton = HumanoidSkeleton::Build(person);
        figure = person->AddComponent<SkeletonRenderer>();
        figure->skinned = true;
        for (BodyLook::Dress& d : figure->look.regions)
            d = {BodyLook::Paint::Own, Color{0.1f, 0.9f, 0.1f, 1}, false};
        camera = AddCamera("Front", {0, 1.0f, 2.6f}, {0, 1.0f, 0})->GetComponent<Camera>();
        camera->backgroundColor = Color::black();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(30, 160, 0));
        sun->AddComponent<Light>()->shadows = false;
    }
    void Bend(B bone, const Vector3& euler) {
        skeleton->bone(bone)->SetLocalRotation(Quaternion::Euler(euler));
    }
    // Points of every bone, from each joint to the next, that show the background.
    std::string Gaps(const FrameCapture& frame) const {
        std::string gaps;
        for (int i = 1; i < kHumanBoneCount; ++i) {
            const B child = static_cast<B>(i);
            const Vector3 from = skeleton->bone(HumanoidSkeleton::ParentOf(child))->position();
            const Vector3 to = skeleton->bone(child)->position();
            for (int k = 0; k <= 10; ++k) {
                const auto p = PixelAt(frame, *camera, Vector3::Lerp(from, to, static_cast<float>(k) / 10));
                if (!Greenish(p))
                    gaps +=
                        std::string(HumanoidSkeleton::BoneObjectName(child)) + "@" + std::to_string(k) + " ";
            }
        }
        return gaps;
    }

    GameObject* person = nullptr;
    HumanoidSkeleton* skeleton = nullptr;
    SkeletonRenderer* figure = nullptr;
    Camera* camera = nullptr;
};
} // namespace

// The body covers every bone, joints included, at rest and with elbows, knees and a shoulder bent
// hard; the drawing is one instanced call for the body whatever the pose.
TEST_F(SkinnedBodyTest, TheBodyCoversItsBonesWithNoGapAtTheJoints) {
    EXPECT_EQ(Gaps(RenderAndCapture()), "") << "at rest";
    EXPECT_EQ(Renderer::stats().bodies, 1);

    Bend(B::LeftUpperArm, {0, 0, -80});
    Bend(B::LeftLowerArm, {0, 0, -90});
    Bend(B::RightLowerArm, {-100, 0, 0});
    Bend(B::LeftUpperLeg, {-60, 0, 0});
    Bend(B::LeftLowerLeg, {90, 0, 0});
    Bend(B::Spine, {0, 0, 15});
    Bend(B::Head, {0, 40, 0});
    const FrameCapture& bent = RenderAndCapture();
    if (const char* dump = std::getenv("WEBCITY_TEST_DUMP")) {
        std::string error;
        PngWriter::Write(dump, bent, error);
    }
    EXPECT_EQ(Gaps(bent), "") << "bent";
}

// Material-painted regions take the figure's material colour, so recolouring it recolours them.
// The cut follows how tall the body stands on screen, so a bigger build keeps detail farther away.
TEST_F(SkinnedBodyTest, TheCutFollowsTheBodysHeightOnScreen) {
    using D = BodyMesh::Detail;
    const struct {
        float pixelsPerMetre, scale;
        D cut;
    } cases[] = {
        {1000, 1, D::Near}, {115, 1, D::Far}, {70, 1, D::Distant}, {30, 1, D::Tiny}, {30, 2.5f, D::Distant}};
    for (const auto& c : cases) {
        person->transform()->SetLocalScale(Vector3::one() * c.scale);
        const BodyMesh* body = figure->body(c.pixelsPerMetre);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->detail(), c.cut) << c.pixelsPerMetre << " px/m at scale " << c.scale;
    }
}

TEST_F(SkinnedBodyTest, PrimaryRegionsWearTheMaterialColour) {
    figure->look = BodyLook::Clothes();
    figure->material.color = Color{0.9f, 0.1f, 0.1f, 1};
    const Vector3 chest = skeleton->bone(B::Chest)->position();
    EXPECT_TRUE(Reddish(PixelAt(RenderAndCapture(), *camera, chest)));
    figure->material.color = Color{0.1f, 0.1f, 0.9f, 1};
    EXPECT_TRUE(Bluish(PixelAt(RenderAndCapture(), *camera, chest)));
}

// Down the street a body is a picture from the atlas on one quad: it still covers its bones, and a
// few frames after it bends (its picture is redrawn at a lower rate than the frames) the picture
// shows the new pose.
TEST_F(SkinnedBodyTest, ADistantBodyDrawnFromItsPictureCoversItsBones) {
    camera->transform()->SetPosition({0, 1.0f, 4.2f});
    camera->transform()->LookAt(Vector3{0, 0.9f, 0});
    EXPECT_EQ(Gaps(RenderAndCapture()), "") << "at rest";
    EXPECT_EQ(Renderer::stats().impostors, 1);
    EXPECT_EQ(Renderer::stats().bodies, 0) << "no mesh drawn as well";

    Bend(B::LeftUpperArm, {0, 0, -80});
    Bend(B::RightLowerArm, {-100, 0, 0});
    Bend(B::LeftUpperLeg, {-60, 0, 0});
    int frames = 0;
    do {
        RenderAndCapture();
        ++frames;
    } while (Renderer::stats().impostorRefreshes == 0 && frames < 10);
    EXPECT_LE(frames, 4) << "a body 90 pixels tall changes pose at least every fourth frame";
    EXPECT_EQ(Gaps(Renderer::lastCapture()), "") << "bent: the picture follows the pose";
}

// Pictures are redrawn only every other frame, but a body back in sight after a while (or new) is
// drawn on the frame it shows, whichever frame that is: no frame shows an old picture of it.
TEST_F(SkinnedBodyTest, ABodyBackInSightHasItsPictureOnTheFrameItShows) {
    camera->transform()->SetPosition({0, 1.0f, 4.2f});
    camera->transform()->LookAt(Vector3{0, 0.9f, 0});
    RenderAndCapture();
    // Hidden for two frames, then shown: once on a frame of each parity.
    for (int round = 0; round < 2; ++round) {
        figure->SetEnabled(false);
        RenderAndCapture();
        RenderAndCapture();
        Bend(B::LeftUpperArm, {0, 0, round == 0 ? -80.0f : 0.0f});
        figure->SetEnabled(true);
        const FrameCapture& frame = RenderAndCapture();
        EXPECT_EQ(Renderer::stats().impostorRefreshes, 1) << "round " << round;
        EXPECT_EQ(Gaps(frame), "") << "round " << round;
    }
}
