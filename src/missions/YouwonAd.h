#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Text;

// Sits on the win panel: each time the panel comes on, the next mission is stored and an
// interstitial is requested. After the last mission its title says the campaign is complete.
class YouwonAd : public Behaviour {
public:
    static constexpr int kMissions = 10;
    static constexpr const char* kMissionWon = "Mission complete";
    static constexpr const char* kCampaignWon = "Campaign complete!";

    // The panel's title.
    Ref<Text> Title;

    void OnEnable() override;
};
