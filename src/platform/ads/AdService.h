#pragma once
#include <string>
#include <vector>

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

    // The publisher identifier this build was configured with.
    static std::string configuredPublisherId();
    static const std::string& publisherId();
    static bool started();

    static const std::vector<Request>& requests();
    static int CountOf(Request request);
    static void ClearRequests();
};
