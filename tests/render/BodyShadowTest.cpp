#include <cstdlib>
#include <string>

#include "WindowFixture.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkeletonRenderer.h"

namespace {
// A person standing on a white floor, the sun slanting toward +z at 45 degrees: the body's shadow
// falls on the floor past its feet, a point of the body as far past them as it stands high.
class BodyShadowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetLocalScale({3, 1, 3});
        floor->AddComponent<MeshRenderer>(Mesh::Plane(), Material(Color::white()));
        person = GameObject::Create("Person");
        skeleton = HumanoidSkeleton::Build(person);
        person->AddComponent<SkeletonRenderer>()->skinned = true;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        sun->AddComponent<Light>();
    }

    GameObject* person = nullptr;
    HumanoidSkeleton* skeleton = nullptr;
};
} // namespace

// Close by the body's mesh casts; down the street, where the body is a picture, the picture does
// (the smallest cut of the mesh never did), from the first frame it is drawn.
TEST_F(BodyShadowTest, APersonCastsAShadowOnTheGroundNearAndFar) {
    const struct {
        const char* what;
        Vector3 eye;
        bool picture;
    } cases[] = {{"near", {1.2f, 2.0f, -0.6f}, false}, {"far", {3.2f, 5.5f, -2.4f}, true}};
    for (const auto& c : cases) {
        Camera* camera = AddCamera(c.what, c.eye, {0, 0.3f, 0.8f})->GetComponent<Camera>();
        camera->depth = c.picture ? 1 : 0;
        // The first frame that shows the picture casts its shadow too.
        const FrameCapture& frame = RenderAndCapture();
        if (const char* dump = std::getenv("WEBCITY_TEST_DUMP")) {
            std::string error;
            PngWriter::Write(std::string(dump) + "-" + c.what + ".png", frame, error);
        }
        EXPECT_EQ(Renderer::stats().impostors, c.picture ? 1 : 0) << c.what;
        const Vector3 chest = skeleton->bone(HumanBodyBones::Chest)->position();
        const int inShadow = Brightness(PixelAt(frame, *camera, {chest.x, 0, chest.z + chest.y}));
        const int inSun = Brightness(PixelAt(frame, *camera, {1.2f, 0, chest.y}));
        EXPECT_LT(inShadow, inSun * 3 / 4) << c.what << ": shadow " << inShadow << " sun " << inSun;
    }
}
