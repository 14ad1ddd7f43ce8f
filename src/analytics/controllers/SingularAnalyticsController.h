// The attribution service's controller (Singular): configures and starts the client, then sends every
// event as a custom event with its parameter map as a one-element argument list.
#pragma once

#include <string_view>

#include "analytics/controllers/AppEventNamesController.h"

namespace Korvo {

class SingularAnalyticsController final : public AppEventNamesController {
  public:
    // The child of the analytics object that stands for the client; each Init past the checks adds one.
    static constexpr std::string_view kSdkObjectName = "SingularSDKObject";

    AnalyticsProviders provider() const override { return AnalyticsProviders::Singular; }

    // Configured-provider check; then the client: key and secret, limited data sharing unless the player
    // said yes to analytics, tracking opt-in if so, the user id, and the start; then ad revenue may reach
    // the client (AdRevenueRoute) for as long as this controller lives.
    void Init() override;

    void TrackEvent(const std::string& eventName, const std::optional<EventParams>& eventParams) override;
    // "Level_Completed" with {"currentLevel": n}.
    void TrackLevelProgression(int currentLevel) override;
    // "Rated" with {"origin": origin}.
    void TrackRate(const OptionalText& origin) override;
};

}  // namespace Korvo
