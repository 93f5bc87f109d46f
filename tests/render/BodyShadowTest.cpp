#include <cstdlib>

#include "WindowFixture.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SkeletonRenderer.h"

namespace {
// A person standing on a white floor, the sun slanting toward +z at 45 degrees, a camera above and
// behind: the body's shadow falls on the floor past its feet, a point of the body as far past the
// feet as it stands high.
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
        auto* figure = person->AddComponent<SkeletonRenderer>();
        figure->skinned = true;
        sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        sun->AddComponent<Light>();
        camera = AddCamera("Main", {1.2f, 2.0f, -0.6f}, {0, 0.3f, 0.8f})->GetComponent<Camera>();
    }

    GameObject* person = nullptr;
    HumanoidSkeleton* skeleton = nullptr;
    GameObject* sun = nullptr;
    Camera* camera = nullptr;
};
} // namespace

TEST_F(BodyShadowTest, APersonCastsAShadowOnTheGround) {
    const FrameCapture& frame = RenderAndCapture();
    if (const char* dump = std::getenv("WEBCITY_TEST_DUMP")) {
        std::string error;
        PngWriter::Write(dump, frame, error);
    }
    const Vector3 chest = skeleton->bone(HumanBodyBones::Chest)->position();
    const Vector3 underChest{chest.x, 0, chest.z + chest.y};
    const int inShadow = Brightness(PixelAt(frame, *camera, underChest));
    const int inSun = Brightness(PixelAt(frame, *camera, {1.2f, 0, chest.y}));
    EXPECT_LT(inShadow, inSun * 3 / 4) << "shadow " << inShadow << " sun " << inSun;
}
