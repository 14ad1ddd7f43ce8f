// Pellam placeholder: never ready and shows nothing; keeps the interstitial placement table.
#pragma once

#include <string>

#include "ads/adapters/AdAdapter.h"
#include "ads/adapters/InterstitialPlacements.h"

namespace Korvo {

class PellamManager : public AdAdapter {
  public:
    ZonesByKind zonesByKind = kDefaultZonesByKind;

    const std::string& AppKeyAndroid() const { return settings().Pellam_AppKeyAndroid; }
    const std::string& AppKeyIOS() const { return settings().Pellam_AppKeyIOS; }

    bool isInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    bool IsBannerReady() override;
    void ShowInterstitialByZone(const std::string& zone, InterstitialCallback resultCallback) override;
    void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) override;
    void ShowRewardedVideo(RewardedAdCallback resultCallback) override;
    void ShowMediationTest() override;
    void ShowBanner(BannerPosition bannerPosition) override;
    void HideBanner() override;

  protected:
    AdvertisementProviders Provider() const override { return AdvertisementProviders::Pellam; }
};

}  // namespace Korvo
