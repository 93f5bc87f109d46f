/*
 * Advances the stored mission index when the win panel is enabled, then fills the panel's texts
 * from the new index.
 */
#include "missions/YouwonAd.h"

#include "missions/ProgressKeys.h"
#include "missions/ScoreManager.h"
#include "platform/ads/AdService.h"
#include "platform/core/Mathf.h"
#include "platform/core/RunOutcome.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

std::string YouwonAd::ResultLine(int score, int nextLevel) {
    std::string line = "Score " + std::to_string(score);
    // The index counts from 0 and the text from 1: nextLevel 1 prints "mission 2 of 10", while 10
    // fails the test and leaves the score alone.
    if (nextLevel >= 0 && nextLevel < kMissions)
        line += " - next: mission " + std::to_string(nextLevel + 1) + " of " + std::to_string(kMissions);
    return line;
}

void YouwonAd::OnEnable() {
    const int next = Mathf::AddSaturated(PlayerPrefs::GetInt(ProgressKeys::Levels), 1);
    PlayerPrefs::SetInt(ProgressKeys::Levels, next);
    if (Title) Title->text = next >= kMissions ? kCampaignWon : kMissionWon;
    if (Result)
        Result->text = ResultLine(ScoreManager::_instance ? ScoreManager::_instance->score() : 0, next);
    AdService::ShowInterstitial();
    RunOutcome::Report("won");
}
