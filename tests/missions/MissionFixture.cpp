/*
 * Builds the mission scene the tests play in and gives them short ways to drive and read it. SetUp
 * registers BuildScene as the loader of "Level1", so each load, whether asked for by a test or by
 * a button, creates the objects anew and points the fixture's members at them. Pointers a test
 * copied before a reload are therefore stale after it. The helpers that touch scene objects use
 * the latest build, so the scene has to be loaded first.
 */
#include "MissionFixture.h"

#include "missions/ProgressKeys.h"
#include "missions/YouwonAd.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
GameObject* Inactive(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
}
} // namespace

void MissionFixture::SetUp() {
    EngineFixture::SetUp();
    // Wipes saved progress, so that a level index or first-win flag stored by an earlier test
    // cannot decide this one.
    PlayerPrefs::DeleteAll();
    SceneManager::Register("MainMenu", 0, [](Scene&) {});
    SceneManager::Register("Level1", 1, [this](Scene&) { BuildScene(); });
    SceneManager::Register("Weapon selection 1", 3, [](Scene&) {});
}

void MissionFixture::LoadMissionScene() {
    ASSERT_TRUE(SceneManager::LoadNow("Level1"));
}

void MissionFixture::SetLevelIndex(int i) {
    PlayerPrefs::SetInt(ProgressKeys::Levels, i);
}

int MissionFixture::LevelIndex() {
    return PlayerPrefs::GetInt(ProgressKeys::Levels);
}

void MissionFixture::BuildScene() {
    ++builds;
    // These lists grow by push_back, so a second load without clearing would leave pointers to
    // objects of the previous scene in them.
    clips.clear();
    for (auto& e : enemies)
        e.clear();
    GameObject* root = GameObject::Create("UIManager");
    director = root->AddComponent<UIManager>();
    UIManager& d = *director;

    for (int i = 0; i < 10; ++i) {
        groups[i] = Inactive("Mission" + std::to_string(i));
        // The camera itself is on inside a group that is off, so its activeSelf reads true even
        // before the group is shown.
        cameras[i] = GameObject::Create("CutsceneCamera" + std::to_string(i), groups[i]);
        for (int e = 0; e < EnemiesPerGroup; ++e) {
            GameObject* enemy = GameObject::Create("Enemy", groups[i]);
            GameObject* count = GameObject::Create("Count", enemy);
            count->tag = "DestroyAble";
            // The tagged child is stored, not the enemy: KillAllEnemies switches off the children
            // and leaves the enemies standing.
            enemies[i].push_back(count);
        }
        d.Levels.emplace_back(groups[i]);
    }
    d.Level1 = groups[0];
    secondShot2 = Inactive("SecondShot2", groups[2]);
    secondShot5 = Inactive("SecondShot5", groups[5]);
    // The field names do not follow the level index: secondCamera is the shot of group 1,
    // secondCamera4 that of group 6 and tenthlevelcamera that of group 9.
    d.secondCamera = cameras[1];
    d.secondCamera1 = cameras[2];
    d.secondCamera2 = secondShot2;
    d.secondCamera3 = cameras[3];
    d.fivelevecutsce = cameras[4];
    d.sixlevecutsce = {cameras[5], secondShot5};
    d.secondCamera4 = cameras[6];
    d.eightlevelcamera = cameras[7];
    d.ninelevelcamera = cameras[8];
    d.tenthlevelcamera = cameras[9];

    // Distinct clip lengths so a test can tell which clip timed a cut-scene.
    const float lengths[5] = {4.0f, 5.0f, 3.0f, 2.0f, 4.5f};
    for (float length : lengths) {
        auto clip = std::make_shared<AnimationClip>();
        clip->length = length;
        clips.push_back(clip);
    }
    d.cameraanim = clips[0];
    d.cameraanim2 = clips[1];
    d.cameraanim3 = clips[2];
    d.cameraanim4 = clips[3];
    d.cameraanim5 = clips[4];

    arrow = Inactive("Arrow");
    arrow1 = Inactive("Arrow1");
    d.Arrow = arrow;
    d.Arrow1 = arrow1;

    winPanel = Inactive("Youwon");
    winPanel->AddComponent<YouwonAd>();
    d.Youwon = winPanel;
    dialogueBox = Inactive("Diloguebox");
    dialogueText = GameObject::Create("DilogueText", dialogueBox)->AddComponent<Text>();
    d.Diloguebox = dialogueBox;
    d.DilogueText = dialogueText;
    pausePanel = Inactive("Pausepanel");
    d.Pausepanel = pausePanel;
    gunPanel = Inactive("gunbox");
    d.gunbox = gunPanel;

    wantedBar = GameObject::Create("enemyimage")->AddComponent<Image>();
    wantedBar->SetFillAmount(0);
    d.enemyimage = wantedBar;
    for (int s = 0; s < 5; ++s) {
        stars[s] = Inactive("Star" + std::to_string(s));
        d.stars.emplace_back(stars[s]);
    }
    d.level1 = 1;
    d.level2 = 2;
    d.level3 = 3;
    d.level4 = 4;
    d.level5 = 5;
    d.Enemy = std::make_shared<Prefab>("Police", [] { return GameObject::Create("Police"); });
    for (int p = 0; p < 3; ++p) {
        GameObject* point = GameObject::Create("SpawnPoint" + std::to_string(p));
        point->transform()->SetPosition({static_cast<float>(p) * 10.0f, 0, 0});
        d.SpawnPoint.emplace_back(point);
    }

    boss = GameObject::Create("Tvs", groups[3]);
    bossComponent = boss->AddComponent<TVS>();
    // The object's own flag stays on and just the component is off, so a test can tell that a rule
    // has enabled it.
    bossComponent->SetEnabled(false);
    d.Tvs = boss;
    spawner = GameObject::Create("ZombieSpawn", groups[7])->AddComponent<ZombieSpawn>();
    spawner->SetEnabled(false);
    d.spawn = spawner;
}

void MissionFixture::KillAllEnemies(int i) {
    // The index must lie within 0 to 9, as the array access is not range-checked.
    for (GameObject* count : enemies[i])
        count->SetActive(false);
}

bool MissionFixture::WinPanelShown() const {
    return winPanel->activeSelf();
}

std::string MissionFixture::DialogueText() const {
    // Text set while the box is off reads as empty, the same as no text at all.
    return dialogueBox->activeSelf() ? dialogueText->text : std::string();
}

float MissionFixture::WantedBar() const {
    return wantedBar->fillAmount();
}

bool MissionFixture::StarLit(int i) const {
    return stars[i]->activeSelf();
}

int MissionFixture::Clones() const {
    int n = 0;
    // Objects marked for destruction may still be in the list, so they are left out of the count.
    for (const auto& obj : SceneManager::GetActiveScene().objects())
        n += obj->name == "Police(Clone)" && !obj->pendingKill() ? 1 : 0;
    return n;
}
