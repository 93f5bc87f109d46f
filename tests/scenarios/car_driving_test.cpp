/*
 * Puts the hero at the side of a traffic car, feeds key presses, and reads the outcome from the
 * door component, the hero, his camera and the HUD. SetUp fills the pointers both tests share, and
 * StandBesideTheCar has to run before the enter key can find a car. Press spends one frame on the
 * key going down and another on it coming up, so the game sees both changes.
 */
#include <gtest/gtest.h>

#include "Level1Scenario.h"
#include "hero/HeroCtrl.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEntry.h"

// The gameplay scene headless: the hero beside a car of the traffic gets in, sounds its horn and
// reads his speed, and gets out on his feet; in the air he does not get in.
class CarDrivingScenario : public Level1Scenario {
protected:
    void SetUp() override {
        Level1Scenario::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check a null heroObject could be dereferenced next.
        if (HasFatalFailure()) return;
        hero = heroObject->GetComponent<HeroCtrl>();
        door = GameObject::Find("CarDoor")->GetComponent<VehicleEntry>();
        RunSeconds(2);
        ASSERT_FALSE(VehicleController::all().empty());
        car = VehicleController::all().front();
    }
    void Press(KeyCode key) {
        Input::Feed::KeyDown(key);
        RunFrames(1);
        Input::Feed::KeyUp(key);
        RunFrames(1);
    }
    // Beside the car's driver's door, on the street; the car stops for him.
    void StandBesideTheCar() {
        const Transform* t = car->transform();
        // The offset is in the car's own space, so it lands on the same side whichever way the car
        // faces; the height is then replaced by a world height just above the street.
        Vector3 at = t->TransformPoint({-2.2f, 0, 0});
        at.y = 0.05f;
        heroObject->transform()->SetPosition(at);
        // The move was written to the transform, so physics is brought into step with it before
        // the next second is simulated.
        Physics::SyncTransforms();
        RunSeconds(1);
    }
    GameObject* HudElement(const char* name) const {
        // Gives null both when the hero has no UI and when the name is not found. Hidden elements
        // must be found too, because the tests read activeSelf as false through this.
        Transform* found = hero->UI ? hero->UI->transform()->Find(name) : nullptr;
        return found ? found->gameObject() : nullptr;
    }

    HeroCtrl* hero = nullptr;
    VehicleEntry* door = nullptr;
    VehicleController* car = nullptr;
};

TEST_F(CarDrivingScenario, GetsInHonksSeesHisSpeedAndGetsOutOnHisFeet) {
    StandBesideTheCar();
    ASSERT_EQ(door->CarToGetInto(), car);
    ASSERT_NE(HudElement("CarButton"), nullptr);
    EXPECT_TRUE(HudElement("CarButton")->activeSelf());
    Press(door->enterKey);
    ASSERT_EQ(door->driven(), car);
    EXPECT_FALSE(hero->enabled());
    EXPECT_EQ(heroObject->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(hero->thirdpersonCamera->GetComponent<FollowCamera>()->target.get(), car->transform());
    ASSERT_NE(HudElement("Speedometer"), nullptr);
    EXPECT_TRUE(HudElement("Speedometer")->activeSelf());
    ASSERT_TRUE(car->hornSound);
    EXPECT_FALSE(car->hornSound->isPlaying());
    Press(door->hornKeys[0]);
    EXPECT_TRUE(car->hornSound->isPlaying());

    Press(door->enterKey);
    EXPECT_EQ(door->driven(), nullptr);
    EXPECT_TRUE(hero->enabled());
    EXPECT_EQ(heroObject->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(HudElement("Speedometer")->activeSelf());
    RunSeconds(1);
    EXPECT_TRUE(hero->Grounded()) << "on his feet beside it";
    EXPECT_LT(heroObject->transform()->position().y, 0.5f);
}

TEST_F(CarDrivingScenario, FlyingHeDoesNotGetIn) {
    StandBesideTheCar();
    ASSERT_EQ(door->CarToGetInto(), car);
    Press(KeyCode::Z);
    RunFrames(3);
    ASSERT_EQ(hero->baseState, HeroCtrl::BaseState::Fly);
    // The car is still found in reach while he flies, so the refusal below is down to his flying
    // and not to distance.
    ASSERT_NE(door->CarInReach(), nullptr) << "still beside the car";
    Press(door->enterKey);
    EXPECT_EQ(door->driven(), nullptr);
    EXPECT_TRUE(hero->enabled());
    EXPECT_FALSE(HudElement("CarButton")->activeSelf());
}
