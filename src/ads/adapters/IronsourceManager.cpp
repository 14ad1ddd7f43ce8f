// The IronSource adapter: start, requests and the client's events.
#include "ads/adapters/IronsourceManager.h"

#include <utility>
#include <vector>

#include "ads/AdMessages.h"
#include "ads/adapters/AdapterInstaller.h"
#include "framework/core/MessageManager.h"
#include "framework/services/AdRevenueRoute.h"
#include "framework/services/GDPRManager.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/services/IAttributionSdk.h"

namespace Korvo {
namespace {

// Drives the ad network client through start, show requests and events for interstitials, rewarded
// videos and the banner. StartNetwork passes consent and the user id, initialises the client with
// the enabled units, then subscribes the handlers that Handlers() builds. A show request stores
// the caller's callback or the placement in members, and the client's later events read them to
// report results and post tracking messages. Requests look the client up afresh through Sdk(),
// while _consentSdk and _subscribedSdk remember the client used at start, so OnDestroy undoes its
// registrations on that same one.
constexpr char kVirtualCurrency[] = "virtual_currency";
constexpr char kSmartBanner[] = "SMART";

}  // namespace

// Looked up on each call and may be null, so callers check it: show requests then do nothing and
// readiness queries answer false.
Engine::IAdNetworkSdk* IronsourceManager::Sdk() const { return Engine::Services::Current().adNetwork; }

void IronsourceManager::StartNetwork() {
    Engine::IAdNetworkSdk* sdk = Sdk();
    if (!sdk) {
        Engine::Log::Error("IronsourceManager: no ad network client is installed; IronSource ads stay off.");
        return;
    }
    // Consent goes in before Init, so the client already holds the player's choice when it
    // initialises.
    sdk->SetConsent(NetworkConsent());
    MessageManager::main().AddObserver(GDPRManager::kConsentChangedMessageID, _consentObserver);
    // Also marks the observer as registered: OnDestroy removes it only while this pointer is set.
    _consentSdk = sdk;
    sdk->SetUserId(Engine::Application::Current().deviceUniqueIdentifier());

    const KorvoSettings& record = settings();
    std::vector<Engine::AdUnit> units;
    if (record.enableInterstitial) units.push_back(Engine::AdUnit::Interstitial);
    if (record.enableRewardedVideo) units.push_back(Engine::AdUnit::RewardedVideo);
    if (record.enableBanner) units.push_back(Engine::AdUnit::Banner);
    // With all three units off, isInitialized stays false and nothing is subscribed, but the
    // consent observer above remains registered until OnDestroy.
    if (units.empty()) return;
    for (const Engine::AdUnit unit : units)
        Engine::Log::Info(std::string("IronsourceAdUnits.") + Engine::AdUnitIdentifier(unit));

    sdk->Init(AppKeyAndroid(), units);
    if (record.activateLog) sdk->ValidateIntegration();
    sdk->SetAdaptersDebug(IsDevelopmentBuild());
    // The handlers capture this, so the returned id must be kept and given back in OnDestroy
    // before the adapter goes away.
    _subscription = sdk->Subscribe(Handlers());
    _subscribedSdk = sdk;
    isInitialized = true;
    // Comes after the subscription so that the outcome of this first load reaches the handlers.
    // Later loads are started from the interstitial events.
    if (record.enableInterstitial) sdk->LoadInterstitial();
}

// Where regulation applies, personalised ads need the accepted terms and the "Publicidad" switch on.
bool IronsourceManager::NetworkConsent() {
    if (!GDPRManager::IsGDPRApplicable()) return true;
    return GDPRManager::IsTermsOfServiceAccepted() && GDPRManager::IsAdsConsent();
}

// The message is only a signal; the answer is worked out again from GDPRManager's current state.
void IronsourceManager::OnConsentChanged(const Message& /*message*/) {
    if (_consentSdk) _consentSdk->SetConsent(NetworkConsent());
}

void IronsourceManager::OnDestroy() {
    // The exchange clears the pointer while testing it, so a repeated call does not remove the
    // observer twice.
    if (std::exchange(_consentSdk, nullptr))
        MessageManager::main().RemoveObserver(GDPRManager::kConsentChangedMessageID, _consentObserver);
    // Uses the client that issued the id, not whatever Sdk() returns by now.
    if (_subscription && _subscribedSdk) _subscribedSdk->Unsubscribe(*_subscription);
    _subscription.reset();
    AdAdapter::OnDestroy();
}

void IronsourceManager::OnApplicationPause(bool paused) {
    // Stays silent until StartNetwork has run to its end, since the client is not initialised
    // before that.
    if (!isInitialized) return;
    if (Engine::IAdNetworkSdk* sdk = Sdk()) sdk->OnApplicationPause(paused);
}

// Requests

bool IronsourceManager::isInterstitialReady() {
    Engine::IAdNetworkSdk* sdk = Sdk();
    return sdk && sdk->IsInterstitialReady();
}

// With the default table, a kind of value 5 selects entry 4, "StartLevel", and a kind of value 1
// falls back to "EndLevel".
void IronsourceManager::ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) {
    ShowInterstitialByZone(PlacementFor(zonesByKind, kind), std::move(resultCallback));
}

void IronsourceManager::ShowInterstitialByZone(const std::string& zone, InterstitialCallback resultCallback) {
    // Callback and placement are stored before the client is called, so an event raised during the
    // call already finds them. A new request replaces those of the previous one.
    interstitialCallback = std::move(resultCallback);
    _interstitialPlacement = zone;
    if (Engine::IAdNetworkSdk* sdk = Sdk()) sdk->ShowInterstitial(zone);
}

bool IronsourceManager::IsRewardedVideoReady() {
    Engine::IAdNetworkSdk* sdk = Sdk();
    return sdk && sdk->IsRewardedVideoAvailable();
}

void IronsourceManager::ShowRewardedVideo(RewardedAdCallback resultCallback) {
    // Kept after the first report, because one video reports several results (Shown, Rewarded,
    // Closed) through the same callback.
    rewardedAdCallback = std::move(resultCallback);
    if (Engine::IAdNetworkSdk* sdk = Sdk()) sdk->ShowRewardedVideo();
}

void IronsourceManager::ShowBanner(BannerPosition bannerPosition) {
    Engine::IAdNetworkSdk* sdk = Sdk();
    if (!sdk) return;
    // Set by the bannerLoaded event, not by this method, so a call made before that event goes on
    // to LoadBanner.
    if (_bannerLoaded) {
        sdk->DisplayBanner();
        return;
    }
    // Any position other than top becomes bottom. The placement name is remembered because the
    // banner events carry none.
    const bool top = bannerPosition == BannerPosition::top;
    _bannerPlacement = top ? "TOP" : "BOTTOM";
    sdk->LoadBanner(kSmartBanner, top ? Engine::AdBannerPosition::Top : Engine::AdBannerPosition::Bottom,
                    *_bannerPlacement);
}

void IronsourceManager::HideBanner() {
    if (Engine::IAdNetworkSdk* sdk = Sdk()) sdk->HideBanner();
}

Engine::AdBannerSlot IronsourceManager::BannerSlot() const {
    const Engine::IAdNetworkSdk* sdk = Sdk();
    // HideBanner leaves _bannerLoaded as it is, so a hidden banner still answers with the client's
    // slot; the empty slot is for a banner that has not loaded.
    return sdk && _bannerLoaded ? sdk->BannerSlot() : Engine::AdBannerSlot{};
}

void IronsourceManager::ShowMediationTest() {
    if (Engine::IAdNetworkSdk* sdk = Sdk()) sdk->ValidateIntegration();
}

// Events

void IronsourceManager::ReportRewarded(AdResult result, const std::string& type, double amount) const {
    if (rewardedAdCallback) rewardedAdCallback(result, type, amount);
}

void IronsourceManager::ReportInterstitial(AdResult result) const {
    if (interstitialCallback) interstitialCallback(result);
}

void IronsourceManager::LogError(const Engine::AdNetworkError& error) {
    const std::string code = std::to_string(error.code);
    Engine::Log::Error("IronSourceError : Code >> " + code + " // ErrorCode >> " + code);
    Engine::Log::Error("IronSourceError : Description >> " + error.description);
}

// Placement and size are optional: a missing one leaves its key out of the message instead of
// sending an empty value. Only the banner passes a size.
void IronsourceManager::TrackAdView(const char* adType, const std::optional<std::string>& placement,
                                    const std::optional<std::string>& size) {
    ParamMap data{{std::string(kAdViewNetworkNameKey), std::string(k_networkName)},
                  {std::string(kAdViewAdTypeKey), std::string(adType)}};
    if (placement) data.emplace(std::string(kAdViewPlacementKey), *placement);
    if (size) data.emplace(std::string(kAdViewSizeKey), *size);
    MessageManager::main().PostNotification(kTrackAdView4LTVMessageID, nullptr, std::move(data));
}

void IronsourceManager::TrackAdClick(const char* adType, const std::optional<std::string>& placement) {
    Engine::Log::Info(std::string("[Korvo] ") + adType + " clicked");
    ParamMap data{{std::string(kAdViewNetworkNameKey), std::string(k_networkName)},
                  {std::string(kAdViewAdTypeKey), std::string(adType)}};
    if (placement) data.emplace(std::string(kAdViewPlacementKey), *placement);
    MessageManager::main().PostNotification(kTrackAdClickMessageID, nullptr, std::move(data));
}

Engine::AdNetworkEvents IronsourceManager::Handlers() {
    Engine::AdNetworkEvents events;
    // Shown, Closed and Failed report a fixed amount of 1; only the Rewarded report carries the
    // placement's own amount.
    events.rewardedVideoOpened = [this] { ReportRewarded(AdResult::Shown, kVirtualCurrency, 1.0); };
    events.rewardedVideoClosed = [this] { ReportRewarded(AdResult::Closed, kVirtualCurrency, 1.0); };
    events.rewardedVideoRewarded = [this](const Engine::AdPlacement& placement) {
        Engine::Log::Info("[Korvo] User completed video and should be rewarded.");
        // One reward type on every report of the video (Shown, Rewarded, Closed); the placement goes to
        // the ad-view tracking.
        ReportRewarded(AdResult::Rewarded, kVirtualCurrency, static_cast<double>(placement.rewardAmount));
        TrackAdView("Rewarded Video", placement.placementName, std::nullopt);
    };
    events.rewardedVideoShowFailed = [this](const Engine::AdNetworkError& error) {
        LogError(error);
        ReportRewarded(AdResult::Failed, kVirtualCurrency, 1.0);
    };
    events.interstitialLoadFailed = [this](const Engine::AdNetworkError& error) {
        LogError(error);
        if (Engine::IAdNetworkSdk* sdk = Sdk()) sdk->LoadInterstitial();
    };
    events.interstitialShowSucceeded = [this] {
        ReportInterstitial(AdResult::Shown);
        // The event has no placement of its own, so this is the one stored by the latest
        // ShowInterstitialByZone.
        TrackAdView("Interstitial", _interstitialPlacement, std::nullopt);
    };
    events.interstitialShowFailed = [this](const Engine::AdNetworkError& error) {
        LogError(error);
        ReportInterstitial(AdResult::Failed);
    };
    events.interstitialClosed = [this] {
        // The next load is requested before the close is reported, so it is already under way when
        // the caller's callback runs.
        if (Engine::IAdNetworkSdk* sdk = Sdk()) sdk->LoadInterstitial();
        ReportInterstitial(AdResult::Closed);
    };
    events.interstitialClicked = [this] { TrackAdClick("Interstitial", _interstitialPlacement); };
    events.bannerClicked = [this] { TrackAdClick("Banner", _bannerPlacement); };
    events.bannerLoaded = [this] {
        _bannerLoaded = true;
        TrackAdView("Banner", _bannerPlacement, std::string(kSmartBanner));
    };
    events.bannerLoadFailed = [this](const Engine::AdNetworkError& error) {
        LogError(error);
        // Sends the next ShowBanner back through LoadBanner instead of DisplayBanner.
        _bannerLoaded = false;
    };
    // Captures nothing, as it uses no adapter state. An impression without revenue, or one
    // arriving while there is no attribution client, is dropped and not queued.
    events.impressionSucceeded = [](const Engine::AdImpression& impression) {
        if (!impression.revenue) return;
        Engine::IAttributionSdk* attribution = AdRevenueRoute::Client();
        if (!attribution) return;
        Engine::AdRevenueRecord record;
        record.adPlatform = "IronSource";
        record.currency = "USD";
        record.revenue = *impression.revenue;
        record.adUnitId = impression.instanceId;
        record.adUnitName = impression.instanceName;
        record.impressionId = impression.auctionId;
        record.networkName = impression.adNetwork;
        record.placementName = impression.placement;
        record.adType = impression.adUnit;
        attribution->AdRevenue(record);
    };
    return events;
}

}  // namespace Korvo

// Supplies the InstallAdapter instantiation that AdvertisementObject.cpp only declares extern;
// without it the ad manager's set-up would not link.
KORVO_ADAPTER_INSTALLER(IronsourceManager);
