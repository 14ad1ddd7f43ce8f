// Shared middle of the controllers whose services take named events with parameter maps (the attribution
// and app-events services): screens, moves, coins, the rate popup and ad milestones go out under the
// same names and parameters to both.
#pragma once

#include "analytics/controllers/BaseAnalyticsController.h"

namespace Korvo {

class AppEventNamesController : public BaseAnalyticsController {
  public:
    static constexpr std::string_view kRatePopup = "Rate_Popup";
    static constexpr std::string_view kInterstitialPrefix = "Ads_Interstitial_";
    static constexpr std::string_view kRewardedPrefix = "Ads_Rewarded_";

    // "Show" with {"screenName": name} (no key when the name is absent).
    void TrackScreen(const OptionalText& screenName) override;
    void TrackMovesAdded() override;
    // "Coins_Added" with {"origin": origin, "coins": coins}.
    void TrackObtainedCoins(const OptionalText& origin, int coins) override;
    void TrackShowRatePopup(const OptionalText& origin) override;
    void TrackInterstitial(int numAds) override;
    void TrackRewardedVideo(int numAds) override;

    // Runs Init when the controller starts.
    void Start() override { Init(); }

  protected:
    // {key: text}, or an empty map when the text is absent.
    static EventParams TextParam(std::string_view key, const OptionalText& text);
};

}  // namespace Korvo
