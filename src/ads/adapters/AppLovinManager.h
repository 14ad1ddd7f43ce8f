// AppLovin placeholder: ready for every kind in a development build, it stores callbacks and never reports.
#pragma once

#include <string>

#include "ads/adapters/AdAdapter.h"

namespace Korvo {

class AppLovinManager : public AdAdapter {
  public:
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
    AdvertisementProviders Provider() const override { return AdvertisementProviders::AppLovin; }
};

}  // namespace Korvo
