#include "platform/ads/AdService.h"

#include <algorithm>

#include "BuildSettings.h"
#include "platform/ads/AdPanel.h"
#include "platform/core/StaticState.h"

namespace {
struct AdState {
    std::string publisherId;
    bool started = false;
    std::vector<AdService::Request> requests;
};

AdState& S() {
    static AdState s;
    return s;
}

const bool registered = StaticState::Register([] { S() = AdState{}; });
} // namespace

void AdService::Start(const std::string& publisherId) {
    S().requests.push_back(Request::Start);
    S().publisherId = publisherId;
    S().started = true;
}

// House videos are local: there is nothing to fetch ahead of showing one.
void AdService::FetchRewardedVideo() {
    S().requests.push_back(Request::FetchRewardedVideo);
}

void AdService::ShowRewardedVideo() {
    S().requests.push_back(Request::ShowRewardedVideo);
    AdPanel::Show("Rewarded video");
}

void AdService::ShowInterstitial() {
    S().requests.push_back(Request::ShowInterstitial);
    AdPanel::Show("webcity");
}

std::string AdService::configuredPublisherId() {
    return WEBCITY_AD_PUBLISHER_ID;
}

const std::string& AdService::publisherId() {
    return S().publisherId;
}

bool AdService::started() {
    return S().started;
}

const std::vector<AdService::Request>& AdService::requests() {
    return S().requests;
}

int AdService::CountOf(Request request) {
    return static_cast<int>(std::count(S().requests.begin(), S().requests.end(), request));
}

void AdService::ClearRequests() {
    S().requests.clear();
}
