/*
 * Judges the current mission each frame: the stored level index picks a rule, which counts the
 * objects tagged DestroyAble and, at zero, starts the win sequence, opens a rescue or enables the
 * boss. The rules for levels 1 to 9 wait for their mission group to be active, which LevelAssign
 * brings about. Wins go through StartWinSequence, whose flag lets the sequence start once per
 * director. Apart from this, LevelUpdate raises the wanted level, which fills a bar, spawns
 * enemies and lights stars.
 */
#include "missions/UIManager.h"

#include "adversaries/TVS.h"
#include "missions/ProgressKeys.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"

namespace {
const bool registered = StaticState::Register([] {
    UIManager::_instance.reset();
    UIManager::currentlevel = 0;
});

constexpr const char* DestroyAbleTag = "DestroyAble";
constexpr float WantedBarStep = 0.2f;
} // namespace

const char* const UIManager::ObjectiveTexts[10] = {
    "",
    "Mafia kidnap a girl,kill them all and save the girl",
    "Mafia rob diamond shop and trying to escape catch them before they escaped",
    "Mafia Boss is destroying city go and kill them all",
    "Gangsters are going in Van, Go and stopped them before they escape",
    "Robber snatch bag from girl and trying to escape Catch the thieves and return bag to girl",
    "Gangster kidnapped 2 girls and demanding money Kill all gangsters and save the girls",
    "Lizard Creature destroying everything, You need to kill lizard and other creatures.",
    "Monster hero is waiting for you to fight, BEWARE he can throw dangerous Web ",
    "Gangster lord is back in the city and terrifying everyone Go and kill them all",
};

void UIManager::Awake() {
    QualitySettings::vSyncCount = 0;
    Application::targetFrameRate = 9999;
    // The pacing loop adds one period per frame to this value, so it has to start from the current
    // clock. At a Rate of 50 the first deadline is 20 ms later.
    currentFrameTime = Clock::Current().Now();
    StartCoroutine(WaitForNextFrame());
    // While true, this keeps the level-4 rule from winning even when the count is zero.
    leve4 = true;
    currentlevel = 0;
    if (!_instance) _instance = this;
    RegisterButtons();
}

void UIManager::Update() {
    Application::targetFrameRate = 60;
    // Read afresh every frame, so the rules change as soon as the win panel stores the next index,
    // before the reload.
    RunRules(PlayerPrefs::GetInt(ProgressKeys::Levels));
}

void UIManager::RunRules(int i) {
    // Counted without a group check, because the level-0 rule at the end tests Level1 directly.
    if (i == 0) EnemyCount = CountDestroyAble();

    if ((i == 7 || i == 8 || i == 9) && GroupActive(i)) {
        EnemyCount = CountDestroyAble();
        if (EnemyCount <= 0) StartWinSequence(*this);
    }

    if ((i == 1 || i == 2 || i == 5 || i == 6) && GroupActive(i)) {
        EnemyCount = CountDestroyAble();
        Debug::Log(std::to_string(EnemyCount));
        if (EnemyCount <= 0) {
            Debug::Log("Enemyremove");
            // An empty count only opens the rescue on these levels; no win sequence starts here.
            // The block repeats every frame while the count is zero, so an arrow switched off
            // elsewhere comes back on.
            Win = wins::win;
            if (i == 1 && Arrow) Arrow->SetActive(true);
            if (i == 6 && Arrow1) Arrow1->SetActive(true);
        }
    }

    if (i == 3 && GroupActive(i)) {
        EnemyCount = CountDestroyAble();
        if (EnemyCount <= 0)
            if (TVS* boss = BossComponent()) boss->SetEnabled(true);
    }

    const bool chaseRuleApplies = i == 4 && GroupActive(i);
    if (chaseRuleApplies) {
        EnemyCount = CountDestroyAble();
        if (EnemyCount <= 0 && !leve4) StartWinSequence(*this);
    }

    // Mission 0 wins on every visit, replays included: "firtlevel" only records the first win.
    if (!chaseRuleApplies && i == 0 && EnemyCount <= 0 && !winSequenceStarted_ && Level1 &&
        Level1->activeInHierarchy()) {
        PlayerPrefs::SetInt(ProgressKeys::firtlevel, 1);
        StartWinSequence(*this);
    }
}

bool UIManager::GroupActive(int i) const {
    // The win panel moves index 9 on to 10, so an index beyond the groups is an ordinary case and
    // counts as inactive.
    if (i < 0 || i >= static_cast<int>(Levels.size())) return false;
    const Ref<GameObject>& group = Levels[static_cast<size_t>(i)];
    return group && group->activeInHierarchy();
}

int UIManager::CountDestroyAble() {
    GameObject::FindGameObjectsWithTag(DestroyAbleTag, countScratch_);
    return static_cast<int>(countScratch_.size());
}

TVS* UIManager::BossComponent() const {
    return Tvs ? Tvs->GetComponent<TVS>() : nullptr;
}

void UIManager::LevelAssign() {
    const int i = PlayerPrefs::GetInt(ProgressKeys::Levels);
    if (i < 0 || i >= static_cast<int>(Levels.size()) || !Levels[static_cast<size_t>(i)]) {
        Debug::LogWarning("LevelAssign: no mission group for level index " + std::to_string(i));
        return;
    }
    // From here GroupActive holds for this level if the group's parents are active too, so its
    // rule starts judging. StartCutscene has no case for level 0.
    Levels[static_cast<size_t>(i)]->SetActive(true);
    StartCutscene(i);
}

void UIManager::win() {
    Debug::Log("win");
    StartWinSequence(*this);
}

void UIManager::StartWinSequence(Behaviour& runner) {
    if (winSequenceStarted_) return;
    // Set before the coroutine starts and never cleared, so the runner has to outlive the
    // three-second wait in youwon for the panel to show.
    winSequenceStarted_ = true;
    runner.StartCoroutine(youwon());
}

bool UIManager::missionWon() const {
    // The second test also covers a win panel that was switched on without StartWinSequence.
    return winSequenceStarted_ || (Youwon && Youwon->activeInHierarchy());
}

void UIManager::LevelUpdate() {
    if (!enemyimage) return;
    enemyimage->SetFillAmount(enemyimage->fillAmount() + WantedBarStep);
    currentlevel += 1;
    level = currentlevel;
    if (level >= level1) {
        if (!Enemy || SpawnPoint.empty()) return;
        SpawnWantedEnemies();
    }
    // Capped only after spawning, and currentlevel keeps rising. With level5 at 5 and a seventh
    // step, up to 7 copies are spawned, then level drops to 5 for the stars.
    if (level >= level5) level = level5;
    LightStarsFor(level);
}

// Past the cap, a step spawns only as many as have gone since.
void UIManager::SpawnWantedEnemies() {
    // Drops handles to copies that are gone or about to go, so the cap counts only living ones.
    // With a cap of 6, 5 still alive and level 3, one copy is spawned before the loop returns.
    std::erase_if(wantedSpawned_, [](const Ref<GameObject>& e) { return !e || e->pendingKill(); });
    for (int n = 0; n < level; ++n) {
        if (maxWantedEnemies > 0 && static_cast<int>(wantedSpawned_.size()) >= maxWantedEnemies) return;
        const int pick = Random::Range(0, static_cast<int>(SpawnPoint.size()));
        const Ref<GameObject>& point = SpawnPoint[static_cast<size_t>(pick)];
        // An empty point uses up its turn, so fewer than level copies may appear.
        if (!point) continue;
        wantedSpawned_.emplace_back(
            Instantiate(Enemy, point->transform()->position(), point->transform()->rotation()));
    }
}

void UIManager::LightStarsFor(int wanted) {
    const int thresholds[5] = {level1, level2, level3, level4, level5};
    // Matches exactly rather than by "at least": with thresholds 1 to 5, level 3 lights only the
    // star at index 2, and the earlier ones stay lit from their own steps.
    for (int star = 0; star < 5; ++star)
        if (wanted == thresholds[star]) StarUpdate(star, true);
}

void UIManager::ResetLevel() {
    // Once a step has been counted this does nothing; it does not lower currentlevel itself.
    if (currentlevel > 0) return;
    for (int star = 0; star < 5; ++star)
        StarUpdate(star, false);
    if (enemyimage) enemyimage->SetFillAmount(0);
}

void UIManager::StarUpdate(int index, bool state) {
    if (index < 0 || index >= static_cast<int>(stars.size())) return;
    if (const Ref<GameObject>& star = stars[static_cast<size_t>(index)]) star->SetActive(state);
}

void UIManager::Inspect(Inspector& out) {
    out.Field("Rate", Rate);
    out.Field("currentFrameTime", currentFrameTime);
    out.Field("leve4", leve4);
    out.Field("EnemyCount", EnemyCount);
    out.Field("level", level);
    out.Field("currentlevel", currentlevel);
    out.Field("level1", level1);
    out.Field("level2", level2);
    out.Field("level3", level3);
    out.Field("level4", level4);
    out.Field("level5", level5);
    out.FieldEnum("Win", Win);
}
