#include "missions/YouwonAd.h"

#include "missions/ProgressKeys.h"
#include "platform/ads/AdService.h"
#include "platform/core/Mathf.h"
#include "platform/core/RunOutcome.h"
#include "platform/prefs/PlayerPrefs.h"

void YouwonAd::OnEnable() {
    PlayerPrefs::SetInt(ProgressKeys::Levels,
                        Mathf::AddSaturated(PlayerPrefs::GetInt(ProgressKeys::Levels), 1));
    AdService::ShowInterstitial();
    RunOutcome::Report("won");
}
