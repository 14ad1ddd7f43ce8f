// Event names and parameters shared by the attribution and app-events controllers.
#include "analytics/controllers/AppEventNamesController.h"

#include <string>

namespace Korvo {

// Replaces some of the base's composed names with fixed names plus a parameter map, or with ad
// milestone names. All of it still leaves through the subclass's TrackEvent. An absent text gives
// an empty map here, not nullopt.
EventParams AppEventNamesController::TextParam(std::string_view key, const OptionalText& text) {
    EventParams params;
    if (text) params.Set(std::string(key), *text);
    return params;
}

void AppEventNamesController::TrackScreen(const OptionalText& screenName) {
    TrackEvent(std::string(Event::Show), TextParam("screenName", screenName));
}

void AppEventNamesController::TrackMovesAdded() { Send(Event::AddMoves); }

void AppEventNamesController::TrackObtainedCoins(const OptionalText& origin, int coins) {
    // The origin is set first because the map keeps insertion order; without an origin, 10 coins
    // give {"coins": 10}.
    EventParams params = TextParam("origin", origin);
    params.Set("coins", coins);
    TrackEvent(std::string(Event::CoinsAdded), params);
}

void AppEventNamesController::TrackShowRatePopup(const OptionalText& /*origin*/) { Send(kRatePopup); }

void AppEventNamesController::TrackInterstitial(int numAds) {
    // The fifth interstitial goes out as "Ads_Interstitial_5", where the base would send
    // "Interstitial_5".
    Send(std::string(kInterstitialPrefix) + std::to_string(numAds));
}

void AppEventNamesController::TrackRewardedVideo(int numAds) {
    Send(std::string(kRewardedPrefix) + std::to_string(numAds));
}

}  // namespace Korvo
