// Controllers of services this app does not reach yet. Kochava and Tenjin take part only in the
// configured-provider check and never become initialised; Firebase overrides nothing, so its Init
// fails and the consent watcher never creates it.
#pragma once

#include "analytics/controllers/BaseAnalyticsController.h"

namespace Korvo {

// Every event except level progression and ad views ends in the base TrackEvent's not-implemented line.
class KochavaAnalyticsController final : public BaseAnalyticsController {
  public:
    AnalyticsProviders provider() const override { return AnalyticsProviders::Kochava; }
    void Start() override { Init(); }
    void Init() override { CheckConfiguredProvider(); }
    void TrackLevelProgression(int /*currentLevel*/) override {}
    void TrackAdView4LTV(const OptionalText&, const OptionalText&, const OptionalText&, const OptionalText&) override {}
};

// Sends nothing: its TrackEvent and typed events are empty; login, invite and share reach the empty
// TrackEvent through the base defaults; ad views log the base line.
class TenjinAnalyticsController final : public BaseAnalyticsController {
  public:
    AnalyticsProviders provider() const override { return AnalyticsProviders::Tenjin; }
    void Start() override { Init(); }
    void Init() override { CheckConfiguredProvider(); }
    void TenjinConnect() {}

    void TrackEvent(const std::string& /*eventName*/, const std::optional<EventParams>& /*eventParams*/) override {}
    void TrackScreen(const OptionalText& /*screenName*/) override {}
    void TrackLevelProgression(int /*currentLevel*/) override {}
    void TrackMovesAdded() override {}
    void TrackObtainedCoins(const OptionalText& /*origin*/, int /*coins*/) override {}
    void TrackRate(const OptionalText& /*origin*/) override {}
    void TrackShowRatePopup(const OptionalText& /*origin*/) override {}
    void TrackInterstitial(int /*numAds*/) override {}
    void TrackRewardedVideo(int /*numAds*/) override {}
};

class FirebaseAnalyticsController final : public BaseAnalyticsController {
  public:
    AnalyticsProviders provider() const override { return AnalyticsProviders::Firebase; }
};

}  // namespace Korvo
