// AdMob bidding placeholder: its SDK calls are absent, so it is never ready and shows nothing.
#pragma once

#include <string>

#include "ads/adapters/AdAdapter.h"

namespace Korvo {

class AdmobBiddingManager : public AdAdapter {
  public:
    // Keys from the settings record; nothing else reads them.
    const std::string& AppKeyAndroid() const { return settings().AdMob_AppKeyAndroid; }
    const std::string& BannerKeyAndroid() const { return settings().AdMobBidding_BannerKeyAndroid; }
    const std::string& InterstitialKeyAndroid() const { return settings().AdMobBidding_InterstitialKeyAndroid; }
    const std::string& RewardedKeyAndroid() const { return settings().AdMobBidding_RewardedKeyAndroid; }
    const std::string& AppKeyIOS() const { return settings().AdMob_AppKeyIOS; }
    const std::string& BannerKeyiOS() const { return settings().AdMobBidding_BannerKeyIOS; }
    const std::string& InterstitialKeyiOS() const { return settings().AdMobBidding_InterstitialKeyIOS; }
    const std::string& RewardedKeyiOS() const { return settings().AdMobBidding_RewardedKeyIOS; }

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
    AdvertisementProviders Provider() const override { return AdvertisementProviders::AdMobBidding; }
    bool DeactivatesObjectWhenUnlisted() const override { return true; }
};

}  // namespace Korvo
