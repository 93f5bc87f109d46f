/*
 * Registers two named handlers that both show an interstitial and then load MainMenu; the integer
 * passed to LoadLevel selects nothing.
 */
#include "missions/LevelLoad.h"

#include "platform/ads/AdService.h"
#include "platform/core/SceneManager.h"

void LevelLoad::Awake() {
    RegisterHandler("LoadLevel", [this](int a) { LoadLevel(a); });
    RegisterHandler("Quit", [this] { Quit(); });
}

void LevelLoad::LoadLevel(int) {
    AdService::ShowInterstitial();
    SceneManager::LoadScene("MainMenu");
}

void LevelLoad::Quit() {
    AdService::ShowInterstitial();
    SceneManager::LoadScene("MainMenu");
}
