/*
 * Keeps the shop's points balance and sells the item on display. Awake loads the balance into
 * score, and Update looks each frame for an item whose model is active and switches the tag and
 * buttons to suit. Buy1 takes the item number from CarSelector, while the unlock follows the
 * active model, so the two lists must share one order. Purchases and video rewards both write the
 * new balance to the Highscore preference.
 */
#include "frontend/Buy.h"

#include <array>
#include <limits>
#include <string>

#include "frontend/CarSelector.h"
#include "frontend/Volumes.h"
#include "missions/ProgressKeys.h"
#include "missions/ScoreBanking.h"
#include "platform/ads/AdService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Routines.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kNotBoughtSeconds = 2.5f;

struct Unlock {
    const char* key;
    int value;
};
// The position is the item number, shared with Bikes and price: item 0 is unlocked when locks1
// holds SwordUnlocked.
constexpr std::array<Unlock, 3> kUnlocks = {{{ProgressKeys::locks1, ProgressKeys::SwordUnlocked},
                                             {ProgressKeys::locks2, ProgressKeys::PistolUnlocked},
                                             {ProgressKeys::lockss3, ProgressKeys::RifleUnlocked}}};

void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
} // namespace

bool Buy::Unlocked(int item) {
    if (item < 0 || item >= static_cast<int>(kUnlocks.size())) return false;
    const Unlock& u = kUnlocks[static_cast<size_t>(item)];
    // Only the exact value counts, so a different number stored under the key leaves the item
    // locked.
    return PlayerPrefs::GetInt(u.key) == u.value;
}

void Buy::Awake() {
    RegisterHandler("Buy1", [this] { Buy1(); });
    RegisterHandler("Watchvideo", [this] { Watchvideo(); });
    Volumes::ApplyStored();
    score = ScoreBanking::Bank();
    Debug::Log(std::to_string(PlayerPrefs::GetInt(ProgressKeys::TopScore)));
    Debug::Log(std::to_string(PlayerPrefs::GetInt(ProgressKeys::Highscore)));
    if (scoretext) scoretext->text = " " + std::to_string(score);
}

bool Buy::Shown(int item) const {
    // Bikes may be shorter than kUnlocks or hold an empty reference; such an item counts as not
    // shown and Update passes over it.
    if (item < 0 || item >= static_cast<int>(Bikes.size())) return false;
    const Ref<GameObject>& go = Bikes[static_cast<size_t>(item)];
    return go && go->activeSelf();
}

// A missing price makes the item free to show but never for sale.
int Buy::PriceOf(int item) const {
    if (item < 0 || item >= static_cast<int>(price.size())) return std::numeric_limits<int>::max();
    return price[static_cast<size_t>(item)];
}

void Buy::Update() {
    for (int item = 0; item < static_cast<int>(kUnlocks.size()); ++item)
        if (Shown(item)) ShowItem(item);
}

void Buy::ShowItem(int item) {
    const bool unlocked = Unlocked(item);
    SetActive(Amoutimage, !unlocked);
    SetActive(Playbtn, unlocked);
    SetActive(Buybtn1, !unlocked);
    // Written only when it changes: this runs every frame.
    if (!unlocked && scoretext1 && shownPrice_ != PriceOf(item)) {
        // shownPrice_ starts at -1, so the first price of 0 or more is written.
        shownPrice_ = PriceOf(item);
        scoretext1->text = std::to_string(shownPrice_);
    }
    if (item == 2) Debug::Log("GunSelect");
}

// An item already unlocked is not sold again: a stale click, the pad or a script pressing the
// button a second time would otherwise charge for it twice.
void Buy::Buy1() {
    // Without a carousel the sale is for item 0.
    const int c = CarSelector::_instance ? CarSelector::_instance->count : 0;
    if (Unlocked(c)) return;
    for (int item = 0; item < static_cast<int>(kUnlocks.size()); ++item)
        if (score >= PriceOf(item) && Shown(item))
            PlayerPrefs::SetInt(kUnlocks[static_cast<size_t>(item)].key,
                                kUnlocks[static_cast<size_t>(item)].value);
    // No points have been taken at this stage; the message shows and notbroughtoff hides it after
    // 2.5 seconds.
    if (score < PriceOf(c)) {
        SetActive(NotBought, true);
        StartCoroutine(notbroughtoff());
        return;
    }
    PlayerPrefs::SetInt(ProgressKeys::lock1, c);
    SetActive(Bought, false);
    SetActive(Buybtn1, false);
    score -= PriceOf(c);
    if (scoretext) scoretext->text = std::to_string(score);
    // Watchvideo adds to this stored balance, so a charge has to reach it: 120 points less a price
    // of 100 leaves 20, and a video then makes 70.
    PlayerPrefs::SetInt(ProgressKeys::Highscore, score);
    Debug::Log(std::to_string(score));
}

// The points come with the request: the game never hears whether the video was watched.
void Buy::Watchvideo() {
    AdService::ShowRewardedVideo();
    score = PlayerPrefs::GetInt(ProgressKeys::Highscore) + kVideoReward;
    PlayerPrefs::SetInt(ProgressKeys::Highscore, score);
    if (scoretext) scoretext->text = std::to_string(score);
}

Coroutine Buy::notbroughtoff() {
    co_await WaitForSeconds(kNotBoughtSeconds);
    SetActive(NotBought, false);
}

void Buy::Inspect(Inspector& out) {
    out.Field("score", score);
}
