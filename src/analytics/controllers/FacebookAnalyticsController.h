// The app-events service's controller (Facebook app events): every event is an app event with the value
// to sum 1.0 and its parameter map; invitations carry the amount as the value to sum.
#pragma once

#include <string_view>

#include "analytics/controllers/AppEventNamesController.h"

namespace Korvo {

class FacebookAnalyticsController final : public AppEventNamesController {
  public:
    static constexpr std::string_view kFriendsInvited = "Friends_Invited";
    static constexpr std::string_view kLevelAchieved = "fb_mobile_level_achieved";
    static constexpr std::string_view kRate = "fb_mobile_rate";

    AnalyticsProviders provider() const override { return AnalyticsProviders::Facebook; }

    // Configured-provider check; an initialised client logs the app launch, otherwise it is started
    // and logs the app launch when ready.
    void Init() override;
    // The client's own state (the client may still be starting).
    bool IsInitialized() const override;

    void TrackEvent(const std::string& eventName, const std::optional<EventParams>& eventParams) override;
    void TrackLogin(const OptionalText& socialNetwork) override;
    void TrackInvite(int amount, const OptionalText& socialNetwork) override;
    void TrackShare(const OptionalText& socialNetwork) override;
    void TrackLevelProgression(int currentLevel) override;
    void TrackRate(const OptionalText& origin) override;
};

}  // namespace Korvo
