#pragma once
#include <array>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "adversaries/TVS.h"
#include "adversaries/ZombieSpawn.h"
#include "missions/UIManager.h"
#include "platform/core/Behaviour.h"

class GameObject;
class Text;
class Image;
class AnimationClip;

// A small gameplay scene: the director with its ten mission groups (each with a cut-scene camera
// and a few count objects tagged "DestroyAble"), the panels, the wanted bar and stars, the arrows,
// the boss and three spawn points.
class MissionFixture : public EngineFixture {
protected:
    static constexpr int EnemiesPerGroup = 2;

private:
    void BuildScene();

protected:
    // Registers the fixture as the scene "Level1" (build index 1), with empty "MainMenu" (0) and
    // "Weapon selection 1" (3), so reloads and panel buttons load real scenes.
    void SetUp() override;
    // Loads the fixture scene at once; `builds` counts how often it was built.
    void LoadMissionScene();

    // Stores the level index, as the menu would before loading the scene.
    static void SetLevelIndex(int i);
    static int LevelIndex();
    // Switches off every count object of group i, as their enemies' deaths do.
    void KillAllEnemies(int i);
    // Whether the win panel is up.
    bool WinPanelShown() const;
    std::string DialogueText() const;
    float WantedBar() const;
    bool StarLit(int i) const;
    int Clones() const;

    int builds = 0;
    UIManager* director = nullptr;
    std::array<GameObject*, 10> groups{};
    std::array<std::vector<GameObject*>, 10> enemies;
    std::array<GameObject*, 10> cameras{};
    GameObject* secondShot2 = nullptr;
    GameObject* secondShot5 = nullptr;
    GameObject* arrow = nullptr;
    GameObject* arrow1 = nullptr;
    GameObject* winPanel = nullptr;
    GameObject* dialogueBox = nullptr;
    Text* dialogueText = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* gunPanel = nullptr;
    Image* wantedBar = nullptr;
    std::array<GameObject*, 5> stars{};
    GameObject* boss = nullptr;
    TVS* bossComponent = nullptr;
    ZombieSpawn* spawner = nullptr;
    std::vector<std::shared_ptr<AnimationClip>> clips;
};
