#include "platform/vehicle/VehicleEntry.h"
#include "CarFixture.h"
#include "platform/character/FollowCamera.h"
#include "platform/character/FollowTarget.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {
// Stands in for the hero's controller: the entry only switches it off and on. Standing still, it
// lets the follow camera's idle orbit take its look turning, as the hero does.
class Walker : public Behaviour, public FollowTarget {
public:
    bool lookTurning = true;
    Vector2 MoveInput() const override { return {}; }
    void SetLookTurning(bool allowed) override { lookTurning = allowed; }
};

// The car of CarFixture parked, a man beside its driver's door with his controller, body,
// collider and figure, a follow camera on him and the car door.
class VehicleEntryTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        car->SetStatus(VehicleStatus::EmptyOn);
        man = GameObject::Create("Man");
        man->tag = "Player";
        man->transform()->SetPosition({-2.5f, 0.05f, 0});
        body = man->AddComponent<Rigidbody>();
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        capsule = man->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        figure = man->AddComponent<MeshRenderer>(Mesh::Capsule());
        walker = man->AddComponent<Walker>();
        camera = GameObject::Create("Camera")->AddComponent<FollowCamera>();
        camera->Follow(walker);
        door = GameObject::Create("CarDoor")->AddComponent<VehicleEntry>();
        door->playerController = walker;
        door->followCamera = camera;
        RunFrames(5);
    }
    void PressDoorKey() {
        Input::Feed::KeyDown(door->enterKey);
        RunFrames(1);
        Input::Feed::KeyUp(door->enterKey);
        RunFrames(1);
    }

    GameObject* man = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    MeshRenderer* figure = nullptr;
    Walker* walker = nullptr;
    FollowCamera* camera = nullptr;
    VehicleEntry* door = nullptr;
};

TEST_F(VehicleEntryTest, GetInDriveAHundredMetresAndGetOut) {
    ASSERT_EQ(door->CarInReach(), car);
    ASSERT_TRUE(camera->orbiting());
    PressDoorKey();
    ASSERT_EQ(door->driven(), car);
    EXPECT_FALSE(walker->enabled());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(figure->enabled());
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(car->vehicleStatus, VehicleStatus::Player);
    EXPECT_EQ(camera->target.get(), car->transform());
    EXPECT_TRUE(walker->lookTurning) << "the orbit gave his look turning back";

    const Vector3 start = position();
    Input::Feed::SetAxisSource("test", "Vertical", 1);
    for (int i = 0; i < 1500 && Vector3::Distance(position(), start) < 100; ++i)
        RunFrames(1);
    Input::Feed::SetAxisSource("test", "Vertical", 0);
    EXPECT_GE(Vector3::Distance(position(), start), 100) << "within 30 s";
    EXPECT_NEAR(Vector3::Distance(man->transform()->position(), position()), 0, 0.5f) << "he rides along";
    Input::Feed::ButtonSource("test", "Jump", true);
    RunSeconds(5);
    Input::Feed::ButtonSource("test", "Jump", false);
    ASSERT_LT(car->vehicleSpeed, 1);

    PressDoorKey();
    EXPECT_EQ(door->driven(), nullptr);
    EXPECT_TRUE(walker->enabled());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(figure->enabled());
    EXPECT_TRUE(capsule->enabled());
    EXPECT_EQ(car->vehicleStatus, VehicleStatus::EmptyOn);
    EXPECT_EQ(camera->target.get(), man->transform());
    const Vector3 local = car->transform()->InverseTransformPoint(man->transform()->position());
    EXPECT_LT(local.x, -1.5f) << "out by the driver's door";
    EXPECT_NEAR(man->transform()->position().y, 0, 0.3f) << "on the ground";
}

TEST_F(VehicleEntryTest, OnlyACarInReachCanBeEntered) {
    man->transform()->SetPosition({-8, 0.05f, 0});
    RunFrames(2);
    EXPECT_EQ(door->CarInReach(), nullptr);
    PressDoorKey();
    EXPECT_EQ(door->driven(), nullptr);
    EXPECT_TRUE(walker->enabled());
    man->transform()->SetPosition({-2.5f, 0.05f, 0});
    car->canEnter = false;
    RunFrames(2);
    EXPECT_EQ(door->CarInReach(), nullptr) << "a wreck is no car";
}
} // namespace
