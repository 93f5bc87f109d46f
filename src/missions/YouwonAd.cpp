#include "missions/YouwonAd.h"

#include "missions/ProgressKeys.h"
#include "platform/ads/AdService.h"
#include "platform/core/Mathf.h"
#include "platform/core/RunOutcome.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

void YouwonAd::OnEnable() {
    const int next = Mathf::AddSaturated(PlayerPrefs::GetInt(ProgressKeys::Levels), 1);
    PlayerPrefs::SetInt(ProgressKeys::Levels, next);
    if (Title) Title->text = next >= kMissions ? kCampaignWon : kMissionWon;
    AdService::ShowInterstitial();
    RunOutcome::Report("won");
}
