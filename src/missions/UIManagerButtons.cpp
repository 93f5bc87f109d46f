#include "missions/UIManager.h"

#include "missions/ScoreBanking.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

// On-screen buttons, scripts and the hero's contacts reach the director through its object's
// handler registry, under each operation's own name.
void UIManager::RegisterButtons() {
    RegisterHandler("Restart", [this] { Restart(); });
    RegisterHandler("Next", [this] { Next(); });
    RegisterHandler("GamePuase", [this] { GamePuase(); });
    RegisterHandler("GameResume", [this] { GameResume(); });
    RegisterHandler("MainMenu", [this] { MainMenu(); });
    RegisterHandler("Yesselection", [this] { Yesselection(); });
    RegisterHandler("No", [this] { No(); });
    RegisterHandler("LevelAssign", [this] { LevelAssign(); });
    RegisterHandler("win", [this] { win(); });
    RegisterHandler("LevelUpdate", [this] { LevelUpdate(); });
    RegisterHandler("ResetLevel", [this] { ResetLevel(); });
}

// The reloaded scene's score keeper starts again from 0 and overwrites "CurScore" at its first
// award, so the points of this visit are banked before the reload.
void UIManager::Restart() {
    Time::timeScale = 1;
    ScoreBanking::Bank();
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

// The win panel has already advanced the level index, so reloading starts the next mission.
void UIManager::Next() {
    Time::timeScale = 1;
    ScoreBanking::Bank();
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void UIManager::GamePuase() {
    Time::timeScale = 0;
    if (Pausepanel) Pausepanel->SetActive(true);
    if (PauseButton) PauseButton->SetActive(false);
}

void UIManager::GameResume() {
    Time::timeScale = 1;
    if (Pausepanel) Pausepanel->SetActive(false);
    if (PauseButton) PauseButton->SetActive(true);
}

void UIManager::MainMenu() {
    Time::timeScale = 1;
    SceneManager::LoadScene("MainMenu");
}

void UIManager::Yesselection() {
    Time::timeScale = 1;
    SceneManager::LoadScene("Weapon selection 1");
}

void UIManager::No() {
    Time::timeScale = 1;
    if (gunbox) gunbox->SetActive(false);
}

void UIManager::DilogueBoxon(const std::string& Dilogue) {
    if (Diloguebox) Diloguebox->SetActive(true);
    if (DilogueText) DilogueText->text = Dilogue;
}
