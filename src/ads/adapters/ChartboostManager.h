// Chartboost placeholder: rewarded-ready in a development build; no banner and no mediation test.
#pragma once

#include <string>

#include "ads/adapters/AdAdapter.h"

namespace Korvo {

class ChartboostManager : public AdAdapter {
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
    AdvertisementProviders Provider() const override { return AdvertisementProviders::Chartboost; }
};

}  // namespace Korvo
