/*
 * Answers the game's advert calls with a local panel and logs what was asked for. Each request is
 * appended to one shared record first; the two show calls then build a card and pass it to
 * AdPanel. StaticState can put the record back to its defaults, apart from the card source.
 */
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
    std::function<HouseCard()> card;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
AdState& S() {
    static AdState s;
    return s;
}

// With no source set, the card carries just the given headline.
HouseCard CardOr(const char* headline) {
    return S().card ? S().card() : HouseCard{headline, {}};
}

// The card source is wiring, kept across resets like the scene registry.
const bool registered = StaticState::Register([] {
    // Moved out before the whole record is overwritten, so a new AdState field is reset without a
    // line here.
    auto card = std::move(S().card);
    S() = AdState{};
    S().card = std::move(card);
});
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
    AdPanel::Show(CardOr("Rewarded video"));
}

void AdService::ShowInterstitial() {
    S().requests.push_back(Request::ShowInterstitial);
    AdPanel::Show(CardOr("webcity"), InterstitialHoldSeconds);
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

void AdService::SetHouseCard(std::function<HouseCard()> source) {
    S().card = std::move(source);
}
