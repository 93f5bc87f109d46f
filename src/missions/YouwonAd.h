#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>

class Text;

// Sits on the win panel: each time the panel comes on, the next mission is stored and an
// interstitial is requested. After the last mission its title says the campaign is complete. A line
// under the title gives the result: the points of this visit and the mission that comes next.
class YouwonAd : public Behaviour {
public:
    static constexpr int kMissions = 10;
    static constexpr const char* kMissionWon = "Mission complete";
    static constexpr const char* kCampaignWon = "Campaign complete!";

    // The panel's title.
    Ref<Text> Title;
    Ref<Text> Result;

    void OnEnable() override;
    // "Score 30 - next: mission 2 of 10"; after the last mission the score alone.
    static std::string ResultLine(int score, int nextLevel);
};
