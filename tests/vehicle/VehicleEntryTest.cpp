/*
 * Drives a car-entry component through simulated input and checks what changes for the man, the
 * car and the camera when he gets in and out. The fixture builds the scene once per test; the
 * tests then press keys, run frames and read the state of the same shared objects. Input only
 * counts once frames have run, so each step is feed, run, then check. One test makes the full
 * round trip, one covers refused entry, one tries exits with obstacles around the car, and one
 * covers horn and speedometer.
 */
#include "platform/vehicle/VehicleEntry.h"

#include <string>
#include <vector>

#include "CarFixture.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/FollowCamera.h"
#include "platform/character/FollowTarget.h"
#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace {
// Stands in for the hero's controller: the entry only switches it off and on. Standing still, it
// lets the follow camera's idle orbit take its look turning, as the hero does.
class Walker : public Behaviour, public FollowTarget {
public:
    // Keeps the last value passed to SetLookTurning, so a test can see whether the camera has
    // given the look turning back.
    bool lookTurning = true;
    Vector2 MoveInput() const override { return {}; }
    void SetLookTurning(bool allowed) override { lookTurning = allowed; }
};

// The car of CarFixture parked, a man beside its driver's door with his controller, body,
// collider and figure, a follow camera on him and the car door.
class VehicleEntryTest : public CarFixture {
protected:
    // The base SetUp must run first, because the car used on the next line comes from it. The
    // frames at the end let the new objects settle before a test asserts anything about reach or
    // orbit.
    void SetUp() override {
        CarFixture::SetUp();
        car->SetStatus(VehicleStatus::EmptyOn);
        man = GameObject::Create("Man");
        man->tag = "Player";
        man->transform()->SetPosition({-2.5f, 0.05f, 0});
        body = man->AddComponent<Rigidbody>();
        // The first test expects exactly this constraint back after he gets out, so the two must
        // change together.
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        capsule = man->AddComponent<CapsuleCollider>();
        // With the collider's centre 0.9 up, the man's own position is near his feet. That is why
        // the ground checks can compare his y with 0.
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
    // One frame sees the key down and the next sees it up, so a second call counts as a new press.
    // The result can be checked as soon as this returns.
    void Press(KeyCode key) {
        Input::Feed::KeyDown(key);
        RunFrames(1);
        Input::Feed::KeyUp(key);
        RunFrames(1);
    }
    void PressDoorKey() { Press(door->enterKey); }
    Vector3 ManInCarAxes() const {
        return car->transform()->InverseTransformPoint(man->transform()->position());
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
    // Without a running orbit the later check of lookTurning would prove nothing, since the flag
    // starts out true.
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
    // Stops at 100 m in a straight line or after 1500 frames, whichever comes first; at 50 frames
    // a second that is 30 s. The check after the loop tells which it was.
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
    // Measured in the car's axes because the car is now far from where it started, while its
    // driver's side is still -x.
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
    // Back at the spot where entry works, so canEnter is the one thing left that can refuse him.
    man->transform()->SetPosition({-2.5f, 0.05f, 0});
    car->canEnter = false;
    RunFrames(2);
    EXPECT_EQ(door->CarInReach(), nullptr) << "a wreck is no car";
}

// Solid boxes round the parked car (it faces +z, its driver's door on -x).
struct Block {
    Vector3 centre, size;
    int layer = LayerMask::Default;
};
// Spans x from -2.7 to -1.9 and z from -6 to 6, so it covers the driver's side along the whole
// car.
const Block kWallLeft{{-2.3f, 1.5f, 0}, {0.8f, 3, 12}};
const Block kWallRight{{2.3f, 1.5f, 0}, {0.8f, 3, 12}};
const Block kWallBehind{{0, 1.5f, -3.6f}, {8, 3, 0.8f}};
const Block kWallAhead{{0, 1.5f, 3.6f}, {8, 3, 0.8f}};
// A railing close along the car: the spot beyond it is free, the way to it is not.
const Block kRailing{{-1.25f, 1.0f, 0}, {0.1f, 2, 12}};
const Block kParkedCar{{-2.7f, 0.7f, 0.3f}, {1.8f, 1.2f, 4.2f}, LayerMask::Cars};
// Stands by the driver's door much as a wall would, yet that door is still the expected exit; the
// Pedestrians layer makes the difference.
const Block kPasserBy{{-2.0f, 0.9f, 0.3f}, {0.6f, 1.8f, 0.6f}, LayerMask::Pedestrians};

enum class Exit { DriverDoor, OtherDoor, Behind, Roof };

struct ExitCase {
    const char* what;
    std::vector<Block> blocks;
    Exit expected;
};

// Takes a position in the car's axes. Height is tested first, because a man on the roof may also
// be off to one side: (-1.6, 1.5, 0) is Roof, not DriverDoor.
Exit Classify(const Vector3& local) {
    if (local.y > 0.6f) return Exit::Roof;
    if (local.x < -1.5f) return Exit::DriverDoor;
    if (local.x > 1.5f) return Exit::OtherDoor;
    return local.z < -3 ? Exit::Behind : Exit::Roof;
}

TEST_F(VehicleEntryTest, GetsOutOnTheFirstFreeSideNeverIntoAWall) {
    const ExitCase cases[] = {
        {"nothing in the way", {}, Exit::DriverDoor},
        {"a person at the door steps aside", {kPasserBy}, Exit::DriverDoor},
        {"a wall along the driver's side", {kWallLeft}, Exit::OtherDoor},
        {"a car parked at the driver's door", {kParkedCar}, Exit::OtherDoor},
        {"a railing between the seat and the door", {kRailing}, Exit::OtherDoor},
        {"walls on both sides", {kWallLeft, kWallRight}, Exit::Behind},
        {"boxed in all round", {kWallLeft, kWallRight, kWallBehind, kWallAhead}, Exit::Roof},
    };
    // The cases share one scene, so each pass must end with him out and the boxes gone.
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.what);
        man->transform()->SetPosition({-2.5f, 0.05f, 0});
        RunFrames(2);
        PressDoorKey();
        ASSERT_EQ(door->driven(), car);
        // The boxes go up only once he is inside: the left wall would otherwise cover x = -2.5,
        // where he stands to get in.
        std::vector<GameObject*> built;
        for (const Block& b : c.blocks) {
            GameObject* go = GameObject::Create("Block");
            go->layer = b.layer;
            go->transform()->SetPosition(b.centre);
            go->AddComponent<BoxCollider>()->SetSize(b.size);
            built.push_back(go);
        }
        RunFrames(2);
        PressDoorKey();
        // Stops the test here, since with him still seated the next pass's first key press would
        // no longer mean getting in.
        ASSERT_EQ(door->driven(), nullptr);
        const Vector3 local = ManInCarAxes();
        EXPECT_EQ(Classify(local), c.expected) << "out at " << local.x << ", " << local.y << ", " << local.z;
        if (c.expected != Exit::Roof) {
            EXPECT_NEAR(man->transform()->position().y, 0, 0.3f) << "on the ground";
        }
        for (GameObject* go : built)
            Object::Destroy(go);
        RunFrames(2);
    }
}

TEST_F(VehicleEntryTest, AtTheWheelHeHonksAndSeesHisSpeed) {
    auto* horn = car->gameObject()->AddComponent<AudioSource>();
    horn->clip = AudioClips::Synth("horn");
    // A horn sounding by itself would spoil the on-foot check below.
    horn->playOnAwake = false;
    car->hornSound = horn;
    GameObject* speedometer = GameObject::Create("Speedometer");
    door->speedometer = speedometer;
    door->speedText = speedometer->AddComponent<Text>();
    RunFrames(1);
    EXPECT_FALSE(speedometer->activeSelf());

    Press(door->hornKeys[0]);
    EXPECT_FALSE(horn->isPlaying()) << "on foot the key is not the horn";
    PressDoorKey();
    ASSERT_EQ(door->driven(), car);
    // Adds a half and cuts off the fraction, so 20.6 gives "21 km/h". The speed is read at each
    // call, so the same lambda serves before and after driving.
    const auto shown = [&] { return std::to_string(static_cast<int>(car->vehicleSpeed + 0.5f)) + " km/h"; };
    EXPECT_TRUE(speedometer->activeSelf());
    EXPECT_EQ(door->speedText->text, shown());
    for (const KeyCode key : door->hornKeys) {
        // Silences the previous key's sound, so each key has to start the horn itself.
        horn->Stop();
        Press(key);
        EXPECT_TRUE(horn->isPlaying()) << KeyNames::Name(key);
    }

    Input::Feed::SetAxisSource("test", "Vertical", 1);
    RunSeconds(3);
    Input::Feed::SetAxisSource("test", "Vertical", 0);
    RunFrames(1);
    // Makes sure the text is compared again at a real speed, not at that of a parked car.
    EXPECT_GT(car->vehicleSpeed, 20);
    EXPECT_EQ(door->speedText->text, shown());
    // Pressed without braking first, so the speedometer must also go when he leaves a moving car.
    PressDoorKey();
    EXPECT_FALSE(speedometer->activeSelf());
}
} // namespace
