/*
 * Answers the LoadScene event by asking for an interstitial and then loading Level1.
 */
#include "missions/Managing.h"

#include "platform/ads/AdService.h"
#include "platform/core/SceneManager.h"

void Managing::Awake() {
    RegisterHandler("LoadScene", [this] { LoadScene(); });
}

void Managing::LoadScene() {
    AdService::ShowInterstitial();
    SceneManager::LoadScene("Level1");
}
