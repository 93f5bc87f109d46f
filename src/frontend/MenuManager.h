#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Button;
class GameObject;
class Slider;
class Text;

// The main menu: starts the ad service, banks the last visit's points into the balance and shows
// it, keeps the two volumes, and offers every way out of the menu (a mission, the shop, the store
// pages, quitting).
class MenuManager : public Behaviour {
public:
    // Its value is the volume of "BGSound", the menu music.
    Ref<Slider> soundeSlider;
    // Its value is the volume of "ButtonSound", the button clicks.
    Ref<Slider> musicslider;
    Ref<GameObject> Loading;
    Ref<Text> TotallScore;
    Ref<GameObject> ExitPanel;
    // Says how far the campaign has come; the level buttons of missions not reached yet are off.
    Ref<Text> CampaignText;
    Ref<Text> SoundToggleLabel;
    // The level buttons, mission 0 first; each calls levelselect with its index.
    std::vector<Ref<Button>> LevelButtons;
    // A lock on each level button, shown while its mission is not reached yet; dimmed alone, a
    // locked button looked like any other.
    std::vector<Ref<GameObject>> LevelLocks;

    static constexpr int kLevelCount = 10;
    // int: the furthest level index ever stored, so replaying an early mission locks nothing.
    static constexpr const char* kCampaignKey = "CampaignLevel";

    void Awake() override;
    void Inspect(Inspector& out) override;

    void levelselect(int level);
    void PlayGame();
    void weaponSelection();
    void SoundChange();
    void MusicChange();
    void soundyes();
    void soundNO();
    void ExitGame();
    void Yes();
    void NO();
    void MoreGames();
    void RateUs();
    void ToggleSound();

    int balance() const { return score; }
    // Missions won so far, 0 to kLevelCount.
    int missionsWon() const { return missionsWon_; }

    // The store page of this app: the store's address, its details path and the app's identifier.
    static std::string RateUsAddress();

private:
    void RegisterOperations();
    void WriteAudioDefaultsOnFirstStart();
    void ApplySlidersToVolumes();
    void ShowCampaign();
    void ShowSoundState();

    int score = 0;
    int missionsWon_ = 0;
};
