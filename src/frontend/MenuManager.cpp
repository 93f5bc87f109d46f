/*
 * Runs the main menu from stored preferences. Awake registers the named handlers, banks the score,
 * then brings sliders, volumes, level buttons and the mute label in line with the store. Slider
 * moves change only the playing sources; soundyes stores those volumes and soundNO goes back to
 * the stored ones. Every mission loads the same scene, with the chosen level index passed through
 * the preferences.
 */
#include "frontend/MenuManager.h"

#include <algorithm>

#include "BuildSettings.h"
#include "frontend/Volumes.h"
#include "missions/ProgressKeys.h"
#include "missions/ScoreBanking.h"
#include "platform/ads/AdService.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void MenuManager::Awake() {
    RegisterOperations();
    AdService::Start(AdService::configuredPublisherId());
    AdService::FetchRewardedVideo();
    // Must come before the sliders read their keys, or a first start would find no volumes stored
    // and begin silent.
    WriteAudioDefaultsOnFirstStart();
    score = ScoreBanking::Bank();
    if (TotallScore) TotallScore->text = std::to_string(score);
    // Set without notifying, so the handlers don't run on half-loaded sliders;
    // ApplySlidersToVolumes pushes both values once they are in place.
    if (soundeSlider) soundeSlider->SetValueWithoutNotify(PlayerPrefs::GetFloat(ProgressKeys::sounvalue));
    if (musicslider) musicslider->SetValueWithoutNotify(PlayerPrefs::GetFloat(ProgressKeys::musicvalue));
    ApplySlidersToVolumes();
    ShowCampaign();
    ShowSoundState();
}

void MenuManager::RegisterOperations() {
    RegisterHandler("levelselect", [this](int level) { levelselect(level); });
    RegisterHandler("PlayGame", [this] { PlayGame(); });
    RegisterHandler("weaponSelection", [this] { weaponSelection(); });
    RegisterHandler("SoundChange", [this] { SoundChange(); });
    RegisterHandler("MusicChange", [this] { MusicChange(); });
    RegisterHandler("soundyes", [this] { soundyes(); });
    RegisterHandler("soundNO", [this] { soundNO(); });
    RegisterHandler("ExitGame", [this] { ExitGame(); });
    RegisterHandler("Yes", [this] { Yes(); });
    RegisterHandler("NO", [this] { NO(); });
    RegisterHandler("MoreGames", [this] { MoreGames(); });
    RegisterHandler("RateUs", [this] { RateUs(); });
    RegisterHandler("ToggleSound", [this] { ToggleSound(); });
}

void MenuManager::WriteAudioDefaultsOnFirstStart() {
    // The marker key, not the volumes, tells whether this is the first start, so a volume the
    // player saved as 0 is not put back to 1.
    if (PlayerPrefs::GetInt(ProgressKeys::SOundmusic) != 0) return;
    PlayerPrefs::SetInt(ProgressKeys::SOundmusic, 1);
    PlayerPrefs::SetFloat(ProgressKeys::sounvalue, 1.0f);
    PlayerPrefs::SetFloat(ProgressKeys::musicvalue, 1.0f);
}

void MenuManager::ApplySlidersToVolumes() {
    SoundChange();
    MusicChange();
}

void MenuManager::levelselect(int level) {
    // Stored before the load, since the scene name is the same for every level. ShowCampaign also
    // reads this key at the next menu start.
    PlayerPrefs::SetInt(ProgressKeys::Levels, level);
    SceneManager::LoadScene("Level1");
}

// The scene switches after this frame, so the loading screen and the advert still come up.
void MenuManager::PlayGame() {
    // The level key is left alone here, so the scene gets whichever index was stored last.
    SceneManager::LoadScene("Level1");
    if (Loading) Loading->SetActive(true);
    AdService::ShowInterstitial();
}

void MenuManager::weaponSelection() {
    SceneManager::LoadScene("Weapon selection");
}

void MenuManager::SoundChange() {
    // The names cross over: soundeSlider drives the music source and is saved under sounvalue,
    // while musicslider drives the effects source and is saved under musicvalue. Keep the pairs
    // matched in Awake, soundyes and soundNO.
    if (soundeSlider) Volumes::Set(Volumes::kMusic, soundeSlider->value());
}

void MenuManager::MusicChange() {
    if (musicslider) Volumes::Set(Volumes::kEffects, musicslider->value());
}

// Stores what the sources play at, which is what the player heard while moving the sliders.
void MenuManager::soundyes() {
    PlayerPrefs::SetFloat(ProgressKeys::sounvalue, Volumes::Get(Volumes::kMusic));
    PlayerPrefs::SetFloat(ProgressKeys::musicvalue, Volumes::Get(Volumes::kEffects));
}

// Undoes unsaved slider moves: the stored values go back into the sliders and from there to the
// sources.
void MenuManager::soundNO() {
    if (soundeSlider) soundeSlider->SetValueWithoutNotify(PlayerPrefs::GetFloat(ProgressKeys::sounvalue));
    if (musicslider) musicslider->SetValueWithoutNotify(PlayerPrefs::GetFloat(ProgressKeys::musicvalue));
    ApplySlidersToVolumes();
}

// Only opens the confirmation panel; Yes is what quits and NO closes it again.
void MenuManager::ExitGame() {
    if (ExitPanel) ExitPanel->SetActive(true);
    AdService::ShowInterstitial();
}

void MenuManager::Yes() {
    Application::Quit();
}

void MenuManager::NO() {
    if (ExitPanel) ExitPanel->SetActive(false);
}

void MenuManager::MoreGames() {
    Application::OpenURL(WEBCITY_MORE_GAMES_URL);
}

void MenuManager::RateUs() {
    Application::OpenURL(RateUsAddress());
}

std::string MenuManager::RateUsAddress() {
    return std::string(WEBCITY_STORE_URL) + "/store/apps/details?id=" + Application::identifier();
}

// Missions are only ever won in order, and the level index only falls through a level button here,
// so the furthest index seen at a menu start is the campaign's progress.
void MenuManager::ShowCampaign() {
    // With 5 kept and level 2 replayed, the maximum stays 5, so no mission locks again.
    const int furthest =
        std::max(PlayerPrefs::GetInt(kCampaignKey), PlayerPrefs::GetInt(ProgressKeys::Levels));
    PlayerPrefs::SetInt(kCampaignKey, furthest);
    // Only the member is clamped, so the button loops and the caption work with 0 to kLevelCount
    // whatever the store holds.
    missionsWon_ = std::clamp(furthest, 0, kLevelCount);
    // The next unwon mission is open too: with 3 won, buttons 0 to 3 work and 4 onwards are
    // locked. The lock test below is the exact opposite and has to change along with this one.
    for (size_t level = 0; level < LevelButtons.size(); ++level)
        if (LevelButtons[level]) LevelButtons[level]->interactable = static_cast<int>(level) <= missionsWon_;
    for (size_t level = 0; level < LevelLocks.size(); ++level)
        if (LevelLocks[level]) LevelLocks[level]->SetActive(static_cast<int>(level) > missionsWon_);
    if (!CampaignText) return;
    CampaignText->text = missionsWon_ >= kLevelCount ? "Campaign complete! Replay any mission."
                                                     : "Missions won: " + std::to_string(missionsWon_) +
                                                           " of " + std::to_string(kLevelCount);
}

void MenuManager::ToggleSound() {
    // Anything but 1 counts as sound on, so the first toggle with no key stored turns it off.
    PlayerPrefs::SetInt(Volumes::kSoundOffKey, PlayerPrefs::GetInt(Volumes::kSoundOffKey) == 1 ? 0 : 1);
    ShowSoundState();
}

// Mutes from the stored flag rather than from a member, so Awake and ToggleSound share one path
// and the label agrees with the sources.
void MenuManager::ShowSoundState() {
    const bool off = PlayerPrefs::GetInt(Volumes::kSoundOffKey) == 1;
    Volumes::SetMuted(off);
    if (SoundToggleLabel) SoundToggleLabel->text = off ? "Sound: off" : "Sound: on";
}

void MenuManager::Inspect(Inspector& out) {
    out.Field("score", score);
    out.Field("missionsWon", missionsWon_);
}
