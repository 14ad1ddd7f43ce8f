// The IronSource adapter: drives the ad network's client (Services::adNetwork) for interstitials, rewarded
// videos and the banner, turns its events into AdResult reports, reports ad views to analytics over the
// bus and forwards impression revenue to the attribution client analytics started under consent.
//
// Start (after registering): consent (the player's current personalisation choice, told again whenever a
// consent dialog changes it), user id, ad units per the manager's settings, then, when any unit is
// on, initialisation, the optional integration check, adapter debugging in development builds, the
// event subscription and the first interstitial load. Without units the client is never initialised.
#pragma once

#include <optional>
#include <string>

#include "ads/adapters/AdAdapter.h"
#include "ads/adapters/InterstitialPlacements.h"
#include "framework/core/Message.h"
#include "platform/services/IAdNetworkSdk.h"

namespace Korvo {

class IronsourceManager : public AdAdapter {
  public:
    static constexpr const char* k_networkName = "ironSource";

    const std::string& AppKeyAndroid() const { return settings().Ironsource_AppKeyAndroid; }
    const std::string& AppKeyIOS() const { return settings().Ironsource_AppKeyIOS; }

    bool isInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    bool IsBannerReady() override { return true; }
    void ShowInterstitialByZone(const std::string& zone, InterstitialCallback resultCallback) override;
    void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) override;
    void ShowRewardedVideo(RewardedAdCallback resultCallback) override;
    void ShowMediationTest() override;
    void ShowBanner(BannerPosition bannerPosition) override;
    void HideBanner() override;
    Engine::AdBannerSlot BannerSlot() const override;

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    bool isInitialized = false;
    ZonesByKind zonesByKind = kDefaultZonesByKind;

  protected:
    AdvertisementProviders Provider() const override { return AdvertisementProviders::Ironsource; }
    bool DeactivatesObjectWhenUnlisted() const override { return true; }
    void StartNetwork() override;

  private:
    // The client, or nullptr (logged once) when the platform has none.
    Engine::IAdNetworkSdk* Sdk() const;
    Engine::AdNetworkEvents Handlers();
    static bool NetworkConsent();
    void OnConsentChanged(const Message& message);
    void ReportRewarded(AdResult result, const std::string& type, double amount) const;
    void ReportInterstitial(AdResult result) const;
    static void LogError(const Engine::AdNetworkError& error);
    static void TrackAdView(const char* adType, const std::optional<std::string>& placement,
                            const std::optional<std::string>& size);
    static void TrackAdClick(const char* adType, const std::optional<std::string>& placement);

    std::optional<std::string> _interstitialPlacement;
    bool _bannerLoaded = false;
    std::optional<std::string> _bannerPlacement;
    std::optional<Engine::IAdNetworkSdk::SubscriptionId> _subscription;
    Engine::IAdNetworkSdk* _subscribedSdk = nullptr;
    Engine::IAdNetworkSdk* _consentSdk = nullptr;  // told of consent changes while set
    MessageObserver _consentObserver{this, &IronsourceManager::OnConsentChanged};
};

}  // namespace Korvo
