// LumioAds placeholder: always banner-ready, shows nothing; no mediation test.
#pragma once

#include <string>

#include "ads/adapters/AdAdapter.h"

namespace Korvo {

class LumioAdsManager : public AdAdapter {
  public:
    const std::string& GoogleGameID() const { return settings().LumioAds_GameIdAndroid; }
    const std::string& AppleGameID() const { return settings().LumioAds_GameIdIOS; }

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
    AdvertisementProviders Provider() const override { return AdvertisementProviders::LumioAds; }
};

}  // namespace Korvo
