// The contract of every analytics controller: one adapter from the app's tracking events to one outside
// analytics service. Called on the main thread by the analytics manager's fan-out, in registration order.
#pragma once

#include <optional>
#include <string>

#include "analytics/controllers/EventParams.h"

namespace Korvo {

// A text parameter that may be absent (a payload value that was not a text).
using OptionalText = std::optional<std::string>;

class IAnalyticsController {
  public:
    virtual ~IAnalyticsController() = default;

    virtual void TrackScreen(const OptionalText& screenName) = 0;
    virtual void TrackLogin(const OptionalText& socialNetwork) = 0;
    virtual void TrackInvite(int amount, const OptionalText& socialNetwork) = 0;
    virtual void TrackShare(const OptionalText& socialNetwork) = 0;
    virtual void TrackLevelProgression(int currentLevel) = 0;
    virtual void TrackMovesAdded() = 0;
    virtual void TrackObtainedCoins(const OptionalText& origin, int coins) = 0;
    virtual void TrackRate(const OptionalText& origin) = 0;
    virtual void TrackShowRatePopup(const OptionalText& origin) = 0;
    virtual void TrackInterstitial(int numAds) = 0;
    virtual void TrackRewardedVideo(int numAds) = 0;
    // eventParams absent (nullopt) is not the same as an empty map: some services send "[{}]" for the latter.
    virtual void TrackEvent(const std::string& eventName, const std::optional<EventParams>& eventParams) = 0;
    virtual void TrackAdView4LTV(const OptionalText& networkName, const OptionalText& adType,
                                 const OptionalText& placement, const OptionalText& size) = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace Korvo
