// The ad mediation manager: the one entry point through which the game shows ads. It owns the ordered
// list of network adapters, picks one per request by the mediation rule, applies the interstitial pacing
// rule, and turns adapter outcomes into music and analytics messages and the caller's callback.
//
// Lifecycle: Awake registers the live manager (a later duplicate destroys its own object); OnEnable
// subscribes the two request messages, OnDisable removes them; Start creates one adapter per listed
// network on the manager's own object, and each adapter registers itself when it starts (a frame later).
// Pause, resume and quit hand a flush of the file-backed store to the dispatcher.
//
// Threads: everything runs on the main thread except the result handler, which an adapter may call from
// any thread; the handler moves all of its work (posts and the caller's callback) onto the main thread
// through the dispatcher, in the order of the reports.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdMessages.h"
#include "ads/IAdManager.h"
#include "framework/core/Message.h"
#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Task.h"

namespace Korvo {

class AdvertisementManager : public Engine::Component {
  public:
    enum class MediationType { FirstServed = 0, Sequential = 1, Random = 2 };

    static constexpr std::string_view ShowInterstitialMessageID = kShowInterstitialMessageID;
    static constexpr std::string_view ShowRewardedMessageID = kShowRewardedMessageID;
    static constexpr std::string_view PauseMusicMessageID = kPauseMusicMessageID;
    static constexpr std::string_view UnpauseMusicMessageID = kUnpauseMusicMessageID;
    static constexpr std::string_view BannerShownMessageID = kBannerShownMessageID;
    // A full-screen ad whose adapter reports nothing at all for this long (real time) gets the music back.
    static constexpr float kReportTimeoutSeconds = 10.0f;
    // Interstitial decisions taken for requests without a level (file-backed store; survives restarts).
    static constexpr std::string_view kLevelsKey = "KORVO_levels";

    // Finds the network's adapter on the manager's object or adds one; returns it (set-up enables it).
    using AdapterInstaller = Engine::Component& (*)(Engine::Object& managerObject);

    // Configuration of the manager's own object (authored with the managers bundle).
    std::map<AdvertisementProviders, AdapterInstaller> adapterInstallers;  // a listed network without one is logged
    const KorvoSettings* settings = nullptr;  // none: the start-up controller's record, found at Start
    bool usePrimesSelector = true;
    MediationType mediationType = MediationType::FirstServed;

    // The live manager, or nullptr.
    static AdvertisementManager* Instance() { return _instance.get(); }

    // Static requests: without a live manager nothing starts and they return false (the banner operations
    // also log a warning). The show operations return true while an ad (or the cross-promotion popup)
    // is being shown.
    static bool ShowInterstitial(int currentLevel, InterstitialCallback callback, InterstitialKind kind);
    static bool ShowInterstitial(IAdPermission& adPermission, InterstitialCallback callback, const std::string& zone);
    static bool IsInterstitialReady();
    static bool ShowRewardedVideo(RewardedAdCallback callback);
    static bool IsRewardedVideoReady();
    static bool ShowBanner();
    static void HideBanner();
    static bool IsBannerReady();
    static float GetBannerHeightInPixels() { return 80.0f; }
    // The strip the banner covers now, for the screens' layout: the tallest of the adapters' slots;
    // height 0 with no live manager, banners off or no banner on screen. Logs nothing (asked every frame).
    static Engine::AdBannerSlot BannerSlot();
    // Call the adapter at that position of the list; an index outside it throws std::out_of_range.
    static void ShowConsentWindow(int index);
    static void ShowAdvertisementTest(int index);

    // Adapters register when they start; a negative position makes the adapter the fallback.
    void RegisterAdManager(IAdManager& adManager);
    // An adapter that is destroyed before the manager leaves the list (no stale entry is ever called).
    void UnregisterAdManager(IAdManager& adManager);

    // The settings, read afresh at every call.
    bool EnableInterstitial() const { return Settings().enableInterstitial; }
    int Level() const { return Settings().fromLevel; }
    int InterstitialMinSeconds() const { return Settings().interstitialMinSeconds; }
    bool EnableRewardedVideo() const { return Settings().enableRewardedVideo; }
    bool EnableBanner() const { return Settings().enableBanner; }
    BannerPosition bannerPosition() const { return Settings().bannerPosition; }
    int videoRewardAmount() const { return Settings().videoRewardAmount; }
    bool UsePrimesSelector() const { return usePrimesSelector; }

    // The pacing rule: whether a request at currentLevel (0 or less: no level) may show an interstitial.
    // A request without a level advances "KORVO_levels" by one when interstitials are enabled. False
    // without a live manager.
    static bool WillShowInterstitial(int currentLevel);
    // The time cap beside the pacing: true (logged) while fewer than interstitialMinSeconds of real time
    // have passed since the last interstitial started.
    bool HeldBackByTheTimeCap() const;
    // True for numbers below 4 (0, 1 and negatives included) and for primes.
    static bool IsPrimeNumber(int number);

    const std::vector<IAdManager*>& adManagers() const { return _adManagers; }
    IAdManager* fallbackManager() const { return _fallbackManager; }
    int nextIndexForInterstitial = 0;
    int nextIndexForRewarded = 0;
    int nextIndexForBanner = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    enum class AdKind { Interstitial, Rewarded, Banner };
    struct Request;
    // One full-screen request's progress, shared by its handler, the report timeout and the manager.
    struct AdState {
        bool reported = false;  // the adapter's first report has been handled
        bool onScreen = false;  // started and not yet closed, failed or timed out
    };

    const KorvoSettings& Settings() const;
    // The live manager when banners may be requested; otherwise the warning and nullptr.
    static AdvertisementManager* BannerManager();
    // The adapter at index; nullptr without a manager; std::out_of_range outside the list.
    static IAdManager* AdapterAt(int index, const char* operation);
    void SetUp();
    bool OfferCrossPromotion(const InterstitialCallback& callback) const;
    bool Select(const Request& request);
    void Start(const Request& request, IAdManager& adapter);
    static bool IsReady(IAdManager& adapter, AdKind kind);
    IAdManager* FirstReady(AdKind kind) const;
    void AdvanceStart(int& index);
    bool RefusedWhilePaused() const;
    // True (logged) while a full-screen ad is on screen: a second one would fail and resume the music
    // under the first, so it is refused before anything is asked of an adapter.
    bool RefusedWhileAnAdShows() const;
    // The real time (clock's realtime) the last interstitial started; negative: none this run.
    double _lastInterstitialAt = -1;
    // `state->reported` turns true (on the main thread) at the adapter's first report, and
    // `state->onScreen` false at its last (closed, failed, skipped, not ready).
    static InterstitialCallback InterstitialHandler(InterstitialCallback callback, std::shared_ptr<AdState> state);
    static RewardedAdCallback RewardedHandler(RewardedAdCallback callback, std::shared_ptr<AdState> state);
    Engine::Task ResumeMusicIfUnreported(std::shared_ptr<AdState> state);
    static void FlushPrefs();

    void OnShowInterstitialMessage(const Message& message);
    void OnShowRewardedMessage(const Message& message);

    std::vector<IAdManager*> _adManagers;
    IAdManager* _fallbackManager = nullptr;
    MessageObserver showInterstitialMessageObserver{this, &AdvertisementManager::OnShowInterstitialMessage};
    MessageObserver showRewardedMessageObserver{this, &AdvertisementManager::OnShowRewardedMessage};
    bool _appPaused = false;
    std::shared_ptr<AdState> _fullScreenAd;  // the latest full-screen ad started
    std::mt19937 _random{std::random_device{}()};

    static inline Engine::Ref<AdvertisementManager> _instance;
};

}  // namespace Korvo
