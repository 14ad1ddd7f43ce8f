// Desktop ad network: house ads drawn in the game window. Interstitials and rewarded videos are full-screen
// panels with a countdown and a close button, the banner sits at the top or bottom edge; loads finish after
// a short delay, a rewarded video pays its placement's reward when its countdown ends (its close button shows
// after a short grace, and closing it before the end pays nothing), and every shown ad reports an impression
// with a revenue figure.
//
// Threads: main thread only. Events are queued and delivered from Tick, which a driver component in the
// current World runs once per frame (created at Init), so no event is raised from inside a call.
// Settings (file-backed store, read at the first Init): kFillFailuresKey = how many loads of each ad unit
// fail with "no fill" before that unit's loads succeed, so the retry path can be seen.
// Lifetime: outlives its subscribers; the driver object stops calling it once the network is gone.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "local/LocalAdNetworkView.h"
#include "platform/objects/Handle.h"
#include "platform/services/IAdImpressionFeed.h"
#include "platform/services/IAdNetworkSdk.h"

namespace Engine {

class Object;
class World;

class LocalAdNetwork final : public IAdNetworkSdk, public IAdImpressionFeed {
  public:
    static constexpr std::string_view kFillFailuresKey = "LocalAdNetwork::fillFailures";

    struct Options {
        float loadSeconds = 1.0f;                // from a load request to its loaded (or failed) event
        float interstitialSeconds = 5.0f;        // countdown before the close button of an interstitial
        float rewardedSeconds = 10.0f;           // the length of a rewarded "video"
        float rewardedCloseGraceSeconds = 2.0f;  // from the start of a rewarded video to its close button
        AdPlacement rewardedPlacement{"DefaultRewardedVideo", "Coins", 1};
        double interstitialRevenue = 0.0125;  // USD per impression
        double rewardedRevenue = 0.02;
        double bannerRevenue = 0.0008;
    };

    // Object names, for scripted taps and tests (the view names them).
    static constexpr const char* kPanelName = LocalAdNetworkView::kPanelName;
    static constexpr const char* kCloseButtonName = LocalAdNetworkView::kCloseButtonName;
    static constexpr const char* kBannerName = LocalAdNetworkView::kBannerName;
    static constexpr const char* kAdButtonName = LocalAdNetworkView::kAdButtonName;

    LocalAdNetwork();
    explicit LocalAdNetwork(Options options);

    // The panels' own words in the player's language: key and English text in, the text to show out
    // ("{0}" where a countdown's seconds go). Without one the English texts show.
    using TextLookup = LocalAdNetworkView::TextLookup;
    void SetTexts(TextLookup texts) { _texts = std::move(texts); }
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void SetConsent(bool consent) override;
    void SetUserId(const std::string& userId) override;
    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    void ValidateIntegration() override;
    void SetAdaptersDebug(bool enabled) override;
    SubscriptionId Subscribe(AdNetworkEvents events) override;
    void Unsubscribe(SubscriptionId id) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(const std::string& placementName) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void LoadBanner(const std::string& size, AdBannerPosition position, const std::string& placementName) override;
    void DisplayBanner() override;
    void HideBanner() override;
    AdBannerSlot BannerSlot() const override;
    void OnApplicationPause(bool paused) override;

    void SubscribeImpressionSucceeded(Handler handler) override;
    void SubscribeImpressionDataReady(Handler handler) override;

    // Advances loads and the shown ad's countdown by real seconds (nothing moves while the app is paused),
    // then delivers the queued events.
    void Tick(float realSeconds);
    // Real seconds until Tick has something to do: 0 with events queued, else the soonest of a load's end,
    // the shown countdown's next whole second and a rewarded video's close button; +infinity when nothing
    // waits (or while paused). The driver reports it to the World after each tick, so an idle loop wakes.
    double SecondsUntilDue() const;
    // The close button's action: closes the full-screen ad once it may be closed (an interstitial when its
    // countdown has ended, a rewarded video after its grace; before its end it pays nothing).
    void CloseAd();
    // A tap on the interstitial's own button ("PLAY FREE"): reported as a click, and the ad closes, as a
    // real one does when its click leaves the app. Nothing outside the game opens.
    void ClickInterstitial();
    // A tap on the banner's button ("GET"): reported as a click; the banner stays.
    void ClickBanner();

    bool showingFullScreenAd() const { return _showing != Showing::None; }
    bool bannerVisible() const;

  private:
    enum class Load { None, Loading, Ready };
    enum class Showing { None, Interstitial, Rewarded };
    struct Pending {
        Load state = Load::None;
        float secondsLeft = 0;
        int fillFailuresLeft = 0;  // this unit's configured "no fill" loads still to come
    };

    bool Has(AdUnit unit) const;
    void StartLoad(Pending& pending);
    // True when this load fills; a configured failure of the unit uses one up.
    static bool Fills(Pending& pending);
    bool Closable() const;
    void UpdatePanel();
    void FinishLoads(float realSeconds);
    // The full-screen ad goes, its closed event is raised and a rewarded video loads again.
    void EndFullScreen();
    void ShowFullScreen(Showing kind, const std::string& placement);
    void Impression(const char* adUnit, const std::string& placement, double revenue);
    void Raise(std::function<void(const AdNetworkEvents&)> event);
    void EnsureDriver();

    Options _options;
    bool _initialized = false;
    std::vector<AdUnit> _units;
    bool _paused = false;
    int _impressions = 0;

    Pending _interstitial, _rewarded, _banner;
    Showing _showing = Showing::None;
    std::string _showingPlacement;
    float _countdown = 0;
    float _shownSeconds = 0;
    bool _rewardPaid = false;
    Ref<Object> _panel;

    bool _bannerLoaded = false;
    bool _bannerShown = false;
    AdBannerPosition _bannerPosition = AdBannerPosition::Bottom;
    std::string _bannerPlacement;
    Ref<Object> _bannerObject;

    Ref<Object> _driver;
    SubscriptionId _lastId = 0;
    std::map<SubscriptionId, AdNetworkEvents> _subscribers;
    std::vector<Handler> _impressionSucceeded, _impressionDataReady;
    std::deque<std::function<void()>> _events;
    std::string Text(std::string_view key, std::string_view english) const;
    TextLookup _texts;
};

}  // namespace Engine
