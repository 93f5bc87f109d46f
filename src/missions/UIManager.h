#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class GameObject;
class Text;
class Image;
class AnimationClip;
class TVS;
class ZombieSpawn;

// The mission director of the gameplay scene: switches a mission group on at its marker, plays the
// mission's cut-scene, judges the mission's win rule every frame, keeps the wanted level and owns
// the in-level panels. Other components reach it through _instance.
class UIManager : public Behaviour {
public:
    // `not` is a reserved word in C++, hence the trailing underscore.
    enum class wins { not_ = 0, win = 1 };

    float Rate = 50;

    Ref<GameObject> gunbox;
    Ref<GameObject> Diloguebox;
    Ref<Text> DilogueText;
    Ref<GameObject> Level1;
    Ref<GameObject> Pausepanel;
    // Hidden while the game is paused, so it never shows above the pause panel.
    Ref<GameObject> PauseButton;
    Ref<Image> enemyimage;
    Ref<GameObject> tenthlevelcamera;
    Ref<GameObject> ninelevelcamera;
    // The creature spawner enabled when the level-7 cut-scene ends.
    Ref<ZombieSpawn> spawn;
    Ref<GameObject> eightlevelcamera;
    std::vector<Ref<GameObject>> sixlevecutsce;
    Ref<GameObject> fivelevecutsce;
    Ref<GameObject> secondCamera;
    Ref<GameObject> secondCamera1;
    Ref<GameObject> secondCamera2;
    Ref<GameObject> secondCamera3;
    Ref<GameObject> secondCamera4;
    std::shared_ptr<const AnimationClip> cameraanim;
    std::shared_ptr<const AnimationClip> cameraanim2;
    std::shared_ptr<const AnimationClip> cameraanim3;
    std::shared_ptr<const AnimationClip> cameraanim4;
    std::shared_ptr<const AnimationClip> cameraanim5;
    Ref<GameObject> Arrow;
    Ref<GameObject> Arrow1;
    bool leve4 = false;
    // Carries the boss component, which stays disabled until the level-3 rule enables it.
    Ref<GameObject> Tvs;
    std::vector<Ref<GameObject>> Levels;
    Ref<GameObject> Youwon;
    PrefabRef Enemy;
    std::vector<Ref<GameObject>> SpawnPoint;
    // Scene tunable: copies of `Enemy` alive at once from the wanted level's spawns; 0 for no cap.
    int maxWantedEnemies = 0;
    int level = 0;
    static inline int currentlevel = 0;
    int level1 = 0;
    int level2 = 0;
    int level3 = 0;
    int level4 = 0;
    int level5 = 0;
    static inline Ref<UIManager> _instance;
    std::vector<Ref<GameObject>> stars;
    wins Win = wins::not_;

    // What each mission's cut-scene ends with, by level index; level 0 has none.
    static const char* const ObjectiveTexts[10];

    void Awake() override;
    void Update() override;
    void Inspect(Inspector& out) override;

    void LevelAssign();
    void win();
    void LevelUpdate();
    void ResetLevel();

    // The win sequence. Whoever starts it runs it: it stops when the starter's object goes.
    Coroutine youwon();
    // Starts youwon on `runner` unless this director's win sequence was started already: the
    // rules keep holding every frame until the reload, and the panel shows once.
    void StartWinSequence(Behaviour& runner);

    // Panel buttons.
    void Restart();
    void Next();
    void GamePuase();
    void GameResume();
    void MainMenu();
    void Yesselection();
    void No();
    void DilogueBoxon(const std::string& Dilogue);

    // Once its win sequence has started or its win panel is up, nothing loses the mission.
    bool missionWon() const;
    int enemyCount() const { return EnemyCount; }
    double frameDeadline() const { return currentFrameTime; }

private:
    void RegisterButtons();
    void RunRules(int levelIndex);
    bool GroupActive(int levelIndex) const;
    int CountDestroyAble();
    void StartCutscene(int levelIndex);
    void ShowObjective(int levelIndex);
    void SpawnWantedEnemies();
    void LightStarsFor(int wantedLevel);
    void StarUpdate(int index, bool state);
    TVS* BossComponent() const;

    Coroutine cameraoff();
    Coroutine thirdcutscen();
    Coroutine fourcutscen();
    Coroutine fivecutscen();
    Coroutine sixcutscen();
    Coroutine sevencutscen();
    Coroutine Eightcutscen();
    Coroutine ninecutscen();
    Coroutine tenthcutscen();
    Coroutine WaitForNextFrame();
    void HoldFrameToSchedule();

    // Real-time end of the current paced frame. A double: a float schedule would lose its
    // 20 ms step after a few hours of play.
    double currentFrameTime = 0;
    int EnemyCount = 0;
    bool winSequenceStarted_ = false;
    std::vector<GameObject*> countScratch_;
    std::vector<Ref<GameObject>> wantedSpawned_;
};
