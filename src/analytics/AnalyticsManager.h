// The one hub between the app and the analytics services: tracking messages and static entry points,
// gated by the analytics settings at the moment of each call, fanned out to every registered controller
// in registration order. It also runs the retention check, the ad milestone counters and the consent
// watcher that creates and removes the controllers.
//
// Lifecycle (one component on the analytics object, inside the managers bundle):
//   Awake      becomes the live instance, or removes its whole object when another one is live;
//   Start      settings from the start-up controller above; with the module on and providers
//              configured: consent watcher (first pass at once: the controllers appear), retention
//              task, then the bus subscriptions;
//   Update     runs the milestone counter of an interstitial or rewarded video reported since;
//   OnApplicationPause / OnApplicationQuit   a flush of the file-backed store through the dispatcher;
//   OnDestroy  unsubscribes.
//
// Messages observed, with their data keys (IDs in framework/core/AnalyticsMessages.h):
//   TrackScreen "screenName" (default "ScreenName"), TrackLogin "socialNetwork" (default "Facebook"),
//   TrackShare "socialNetwork" (default "SocialNetwork"), TrackInvite "socialNetwork", "amount" (int, default 1),
//   TrackRate "origin" (default "Rate"), TrackLevelProgression "level" (int), TrackMovesAdded,
//   TrackObtainedCoins "origin" (text, required), "coins" (int), TrackInterstitial, TrackRewardedVideo,
//   TrackAdView4LTV "networkName", "adType", "placement", "size", TrackAdClick "networkName", "adType",
//   "placement" (sent on as the event "ad_click"). A value of the wrong type under a text key is forwarded
//   as absent. TrackBase and TrackShowRatePopup are not observed.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/controllers/IAnalyticsController.h"
#include "analytics/controllers/IAnalyticsHost.h"
#include "framework/core/AnalyticsMessages.h"
#include "framework/core/Message.h"
#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Task.h"

namespace Korvo {

class AnalyticsManager : public Engine::Component, public IAnalyticsHost {
  public:
    static constexpr std::string_view TrackBaseMessageID = AnalyticsMessages::kTrackBase;
    static constexpr std::string_view TrackScreenMessageID = AnalyticsMessages::kTrackScreen;
    static constexpr std::string_view TrackLoginMessageID = AnalyticsMessages::kTrackLogin;
    static constexpr std::string_view TrackInviteMessageID = AnalyticsMessages::kTrackInvite;
    static constexpr std::string_view TrackShareMessageID = AnalyticsMessages::kTrackShare;
    static constexpr std::string_view TrackLevelProgressionMessageID = AnalyticsMessages::kTrackLevelProgression;
    static constexpr std::string_view TrackMovesAddedMessageID = AnalyticsMessages::kTrackMovesAdded;
    static constexpr std::string_view TrackRateMessageID = AnalyticsMessages::kTrackRate;
    static constexpr std::string_view TrackShowRatePopupMessageID = AnalyticsMessages::kTrackShowRatePopup;
    static constexpr std::string_view TrackInterstitialMessageID = AnalyticsMessages::kTrackInterstitial;
    static constexpr std::string_view TrackRewardedVideoMessageID = AnalyticsMessages::kTrackRewardedVideo;
    static constexpr std::string_view TrackObtainedCoinsMessageID = AnalyticsMessages::kTrackObtainedCoins;
    static constexpr std::string_view TrackAdView4LTVMessageID = AnalyticsMessages::kTrackAdView4LTV;
    static constexpr std::string_view TrackAdClickMessageID = AnalyticsMessages::kTrackAdClick;
    static constexpr std::string_view kAdClickEventName = "ad_click";

    // Ad counters in the file-backed store: ads counted so far over the installation's life.
    static constexpr std::string_view kInterstitialsKey = "Analyticas_Dravel_Interstitials";
    static constexpr std::string_view kRewardedKey = "Analyticas_Dravel_Rewarded";
    // Seconds of game time before the retention check; seconds of real time between consent checks.
    static constexpr float kRetentionDelaySeconds = 10.0f;
    static constexpr float kConsentCheckSeconds = 15.0f;

    enum class CrossPromoEvent { NotAvailable = 0, Shown = 1, Downloaded = 2 };

    static AnalyticsManager* Instance() { return _instance.get(); }

    // Set on the component beforehand, or taken from the start-up controller when the manager starts.
    const KorvoSettings* settings = nullptr;
    // The wall clock whose local date the retention check reads.
    std::function<std::chrono::system_clock::time_point()> localClock = [] { return std::chrono::system_clock::now(); };

    // The analytics settings, read at each use; nullptr without settings or without the sub-record.
    const AnalyticsSettings* analyticsSettings() const;

    // Static entry points: nothing without a live manager with settings; otherwise the gate is read now
    // and the operation goes to every controller in order. A controller's failure ends the fan-out and
    // reaches the caller.
    static void TrackBase(const std::string& eventName, const std::optional<EventParams>& data);
    static void TrackScreen(const OptionalText& screenName);                 // gate: homeScreen
    static void TrackLogin(const OptionalText& socialNetwork);               // gate: login
    static void TrackInvite(int amount, const OptionalText& socialNetwork);  // gate: invite
    static void TrackShare(const OptionalText& socialNetwork);               // gate: share
    static void TrackLevelProgression(int currentLevel);                     // gate: listed in levelsToTrack
    static void TrackMovesAdded();                                           // gate: movesAdded
    static void TrackObtainedCoins(const OptionalText& origin, int coins);   // gate: coinsAdded
    static void TrackRate(const OptionalText& origin);                       // gate: rate
    static void TrackShowRatePopup(const OptionalText& origin);              // gate: rate
    static void TrackInterstitial();   // gate: a milestone list; counted in the next Update
    static void TrackRewardedVideo();  // gate: a milestone list; counted in the next Update
    // Gate: trackAdView4LTV. Logs "[Korvo] Calling {n} controllers for analytics." first.
    static void TrackAdView4LTV(const OptionalText& networkName, const OptionalText& adType,
                                const OptionalText& placement, const OptionalText& size);
    // No gate: "CrossPromo_<member>" with {"bundle": bundle}, or an empty map without a bundle.
    static void TrackCrossPromo(CrossPromoEvent promoEvent, const OptionalText& bundle);

    // "Retention_Day_<day><platform suffix>" to every controller.
    void TrackRetentionDay(int day);

    void RegisterAnalyticsController(IAnalyticsController& controller) override;
    const KorvoSettings* settingsRecord() const override { return settings; }
    // The live controllers in fan-out order.
    std::vector<IAnalyticsController*> controllers() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    struct Registered {
        Engine::Ref<Engine::Entity> lifetime;
        IAnalyticsController* controller;
    };

    // The live manager with settings, or nullptr: what every static entry point starts from.
    static AnalyticsManager* Ready();
    template <class F>
    void ForEachController(F&& call);
    void RemoveController(const IAnalyticsController& controller);

    Engine::Task CheckRetentionTracking();
    Engine::Task CheckGDPRConsentChange();
    void ConsentPass();
    void TrackInterstitial_();
    void TrackRewarded_();
    void CountAd(std::string_view key, const std::vector<int>& milestones, std::string_view logText,
                 void (IAnalyticsController::*send)(int));
    static void FlushPrefs();
    void MustTrack(bool& flag);

    void Subscribe();
    void Unsubscribe();
    // (message ID, observer) in subscription order; the same pairs are unsubscribed.
    std::array<std::pair<std::string_view, MessageObserver*>, 12> Observers();

    // Message handlers; each ignores a message whose ID is not its own.
    void OnTrackScreen(const Message& message);
    void OnTrackLogin(const Message& message);
    void OnTrackShare(const Message& message);
    void OnTrackInvite(const Message& message);
    void OnTrackRate(const Message& message);
    void OnTrackLevelProgression(const Message& message);
    void OnTrackMovesAdded(const Message& message);
    void OnTrackObtainedCoins(const Message& message);
    void OnTrackInterstitial(const Message& message);
    void OnTrackRewardedVideo(const Message& message);
    void OnTrackAdView4LTV(const Message& message);
    void OnTrackAdClick(const Message& message);

    static inline Engine::Ref<AnalyticsManager> _instance;
    std::vector<Registered> _analyticsControllers;

    MessageObserver homeObserver{this, &AnalyticsManager::OnTrackScreen};
    MessageObserver loginObserver{this, &AnalyticsManager::OnTrackLogin};
    MessageObserver shareObserver{this, &AnalyticsManager::OnTrackShare};
    MessageObserver inviteObserver{this, &AnalyticsManager::OnTrackInvite};
    MessageObserver rateObserver{this, &AnalyticsManager::OnTrackRate};
    MessageObserver levelProgressionObserver{this, &AnalyticsManager::OnTrackLevelProgression};
    MessageObserver movesAddedObserver{this, &AnalyticsManager::OnTrackMovesAdded};
    MessageObserver coinsAddedObserver{this, &AnalyticsManager::OnTrackObtainedCoins};
    MessageObserver interstitialObserver{this, &AnalyticsManager::OnTrackInterstitial};
    MessageObserver rewardedObserver{this, &AnalyticsManager::OnTrackRewardedVideo};
    MessageObserver adViewObserver{this, &AnalyticsManager::OnTrackAdView4LTV};
    MessageObserver adClickObserver{this, &AnalyticsManager::OnTrackAdClick};

    bool mustTrackInterstitial = false;
    bool mustTrackRewarded = false;
    bool _duplicate = false;
    bool _subscribed = false;
};

// Adds the analytics object with its manager to the managers bundle.
void AddAnalyticsManager(Engine::Object& bundleRoot);

}  // namespace Korvo
