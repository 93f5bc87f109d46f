#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdPanel.h"

// The game's advert service. Adverts are local house panels: full screen, closed by their button or
// after a few seconds. Every request is fire-and-forget and accepted at any time; the game never
// waits for an advert nor hears how it went. Requests are recorded so tests can read them.
class AdService {
public:
    enum class Request { Start, FetchRewardedVideo, ShowRewardedVideo, ShowInterstitial };

    static void Start(const std::string& publisherId);
    static void FetchRewardedVideo();
    static void ShowRewardedVideo();
    static void ShowInterstitial();

    // An interstitial waits this long (real time) before it covers the screen, so a result that
    // the request follows (a win panel) is seen first; with a scene change asked for it shows at
    // once instead, over the change, and goes with the scene it was shown in. A rewarded video,
    // asked for, shows at once.
    static constexpr float InterstitialHoldSeconds = 2.5f;
    // What the house cards show; the game's content supplies it (the shop's wares, the balance).
    static void SetHouseCard(std::function<HouseCard()> source);

    // The publisher identifier this build was configured with.
    static std::string configuredPublisherId();
    static const std::string& publisherId();
    static bool started();

    static const std::vector<Request>& requests();
    static int CountOf(Request request);
    static void ClearRequests();
};
