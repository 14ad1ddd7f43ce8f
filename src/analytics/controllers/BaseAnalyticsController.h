// Base of every analytics controller: each typed event turns into one named event sent through the
// controller's own TrackEvent, so a controller that implements only TrackEvent receives every event of
// the app under the names of `Event`. Also registers the controller with the manager and tells whether
// the controller's service is among the configured providers.
//
// A controller is a component on the analytics object: it registers in Awake; concrete controllers run
// Init in Start, and the consent watcher calls Init again while IsInitialized() is false.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "analytics/controllers/IAnalyticsController.h"
#include "framework/settings/SettingsEnums.h"
#include "platform/objects/Component.h"

namespace Korvo {

struct KorvoSettings;

// An operation the controller's service does not offer.
class NotImplementedError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class BaseAnalyticsController : public Engine::Component, public IAnalyticsController {
  public:
    // The shared event vocabulary; these texts are what the services receive.
    struct Event {
        static constexpr std::string_view Show = "Show";
        static constexpr std::string_view Login = "Login";
        static constexpr std::string_view Invite = "Invitation";
        static constexpr std::string_view Share = "Share";
        static constexpr std::string_view LevelCompleted = "Level_Completed";
        static constexpr std::string_view AddMoves = "Moves_Added";
        static constexpr std::string_view RateShown = "Rate_Shown";
        static constexpr std::string_view RateDeclined = "Rate_Declined";  // no default sends it
        static constexpr std::string_view Rated = "Rated";
        static constexpr std::string_view VideoReward = "Video_Reward";
        static constexpr std::string_view Interstitial = "Interstitial";
        static constexpr std::string_view CoinsAdded = "Coins_Added";
    };

    // The service this controller adapts.
    virtual AnalyticsProviders provider() const = 0;

    // The settings of the analytics manager on this object or its nearest ancestor, looked up at each
    // use; nullptr when there is none.
    const KorvoSettings* settings() const;
    // Position of provider() in settings().analyticsProviders (0 for the first), or -1 when absent.
    int Order() const;

    // Fails with NotImplementedError; every controller the consent watcher creates overrides it.
    virtual void Init();

    void TrackScreen(const OptionalText& screenName) override;
    void TrackLogin(const OptionalText& socialNetwork) override;
    void TrackInvite(int amount, const OptionalText& socialNetwork) override;
    void TrackShare(const OptionalText& socialNetwork) override;
    void TrackLevelProgression(int currentLevel) override;
    void TrackMovesAdded() override;
    void TrackObtainedCoins(const OptionalText& origin, int coins) override;
    void TrackRate(const OptionalText& origin) override;
    void TrackShowRatePopup(const OptionalText& origin) override;
    void TrackInterstitial(int numAds) override;
    void TrackRewardedVideo(int numAds) override;
    // Logs "[Korvo] TrackEvent not implemented in <class>" and sends nothing.
    void TrackEvent(const std::string& eventName, const std::optional<EventParams>& eventParams) override;
    // Logs "[Korvo] TrackAdView4LTV not implemented in <class>".
    void TrackAdView4LTV(const OptionalText& networkName, const OptionalText& adType, const OptionalText& placement,
                         const OptionalText& size) override;
    bool IsInitialized() const override { return _initialized; }

    void Awake() override;

    // "Show" + "_" + "Main Menu" gives "Show_Main_Menu"; an absent part gives the base name alone.
    static std::string ComposedName(std::string_view base, const OptionalText& part);
    // The concrete class's name without its namespace, e.g. "KochavaAnalyticsController".
    std::string ClassName() const;

  protected:
    // The configured-provider check that opens every Init: false (and the carrying object deactivated)
    // when this controller's service is not configured.
    bool CheckConfiguredProvider();
    void Send(std::string_view eventName) { TrackEvent(std::string(eventName), std::nullopt); }

    bool _initialized = false;
};

}  // namespace Korvo
