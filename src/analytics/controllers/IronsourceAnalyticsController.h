// The activity-analytics service's controller (IronSource analytics): custom user activities, level
// progress, coin resources, and the ad network's impressions passed on as impression data.
#pragma once

#include <string_view>

#include "analytics/controllers/BaseAnalyticsController.h"

namespace Korvo {

class IronsourceAnalyticsController final : public BaseAnalyticsController {
  public:
    static constexpr std::string_view kMediation = "IRONSOURCE";
    static constexpr std::string_view kPrivacyReason = "GDPR";
    static constexpr std::string_view kCurrency = "Coins";
    static constexpr std::string_view kUnknown = "Unknown";

    AnalyticsProviders provider() const override { return AnalyticsProviders::Ironsource; }

    void Start() override { Init(); }
    // Configured-provider check; the two impression subscriptions (one more pair per Init), the
    // restricted-data flag (= the analytics consent itself), the user id, the app resources, the start.
    void Init() override;

    // A custom activity; with parameters it carries "|v1|v2|...|", the values in insertion order.
    void TrackEvent(const std::string& eventName, const std::optional<EventParams>& eventParams) override;
    // Progress "level_<n>", complete, score 0, attempt 1.
    void TrackLevelProgression(int currentLevel) override;
    // The coins as the consumed amount of "Coins"; the origin is not sent.
    void TrackObtainedCoins(const OptionalText& origin, int coins) override;

    static std::string AttributeText(const EventParams& params);
};

}  // namespace Korvo
