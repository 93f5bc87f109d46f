/*
 * Drives the hero through a weapon change and one pistol shot in the loaded Level1 scene. The
 * fixture writes a prefs file, opens it and only then loads the scene, so the unlocks are in place
 * before the first frame. The test then feeds key and mouse input, advances frames so the game can
 * react, and reads the result from the hero's state, the animator, the target's health and the
 * captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "adversaries/EnemyScript1.h"
#include "content/ContentScenes.h"
#include "hero/HeroCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsDocument.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

// The city with a data folder whose saved unlocks hold the sword and the pistol, as the shop leaves
// them. Once the pistol is drawn a gunman target stands where the camera looks.
class HeroPistolScenario : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("webcity_pistol_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before Open reads it. A leftover prefs.json is truncated.
        std::ofstream(dir / "prefs.json") << PrefsDocument::Encode({{"locks1", 1}, {"locks2", 2}});
        std::string error;
        ASSERT_TRUE(PlayerPrefs::Open(dir.string(), &error)) << error;
        ContentScenes::RegisterAll();
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        heroObject = GameObject::FindWithTag("Player");
        hero = heroObject->GetComponent<HeroCtrl>();
        RunFrames(5);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        EngineFixture::TearDown();
        // Comes last, once the prefs are closed and the engine is down.
        std::filesystem::remove_all(dir);
    }
    // A wide box where the gameplay camera looks, 10 m off: a gunman's chest tagged "Police".
    EnemyScript1* PlaceTarget() {
        ConstructionScope scope;
        const Transform* view = hero->thirdpersonCamera->transform();
        GameObject* target = GameObject::Create("Target");
        target->tag = "Police";
        // Taking the camera's rotation turns the box's 3 by 3 face square to the view, with the
        // 0.4 side along it.
        target->transform()->SetPositionAndRotation(view->position() + view->forward() * 10,
                                                    view->rotation());
        target->AddComponent<BoxCollider>()->SetSize({3, 3, 0.4f});
        auto* enemy = target->AddComponent<EnemyScript1>();
        enemy->CurrentHealth = 100;
        return enemy;
    }
    void PressQ() {
        // Press and release each get a frame of their own, so successive calls arrive as separate
        // presses.
        Input::Feed::KeyDown(KeyCode::Q);
        RunFrames(1);
        Input::Feed::KeyUp(KeyCode::Q);
        RunFrames(1);
    }

    std::filesystem::path dir;
    GameObject* heroObject = nullptr;
    HeroCtrl* hero = nullptr;
};

TEST_F(HeroPistolScenario, TheHeroCyclesToThePistolDrawsItAndShootsTheTarget) {
    PressQ();
    EXPECT_EQ(hero->weaponState, HeroCtrl::WeaponState::Sword);
    RunSeconds(0.3);
    PressQ();
    ASSERT_EQ(hero->weaponState, HeroCtrl::WeaponState::Pistol);
    EXPECT_EQ(hero->weaponsimage->sprite, hero->weaponimagesAssig[4]);
    PressQ();
    EXPECT_EQ(hero->baseState, HeroCtrl::BaseState::Combat);
    RunSeconds(1.0);
    auto* animator = heroObject->GetComponent<Animator>();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("MoveTreePistol"));
    EXPECT_TRUE(hero->weapons.pistol_Hand->GetComponent<MeshRenderer>()->enabled());

    // The pose is taken from the camera once, so the target is placed only after the draw has
    // played out.
    EnemyScript1* enemy = PlaceTarget();
    enemy->SetEnabled(false); // a target that stands and takes it
    RunFrames(1);
    // Drops earlier log lines, so the count of "Target" below covers this click alone.
    Debug::ClearCapture();
    Input::Feed::MouseButton(0, true);
    RunSeconds(0.2);
    Input::Feed::MouseButton(0, false);
    RunSeconds(0.4);
    EXPECT_TRUE(Debug::Logged("Target")) << "the shot's ray reached it";
    // One hit costs 30: 100 - 30 = 70. A second equal hit would leave 40.
    EXPECT_EQ(enemy->CurrentHealth, 70);
    EXPECT_EQ(Debug::CountOf("Target"), 1) << "one click, one shot";
    EXPECT_FALSE(hero->muzzleflash->GetComponent<MeshRenderer>()->enabled()) << "the clip put the flash out";
}
