// AdMob bidding: its SDK calls are absent, so it is never ready and shows nothing; unlisted, it deactivates
// its whole object.
#pragma once

#include "ads/adapters/PlaceholderAdapter.h"

namespace Korvo {

class AdmobBiddingManager : public PlaceholderAdapter {
  public:
    static constexpr Answers kAnswers{.provider = AdvertisementProviders::AdMobBidding,
                                      .deactivatesObjectWhenUnlisted = true,
                                      .byZone = Request::StoresCallback};
    AdmobBiddingManager() : PlaceholderAdapter(kAnswers) {}

    // Keys from the settings record; nothing else reads them.
    const std::string& AppKeyAndroid() const { return settings().AdMob_AppKeyAndroid; }
    const std::string& BannerKeyAndroid() const { return settings().AdMobBidding_BannerKeyAndroid; }
    const std::string& InterstitialKeyAndroid() const { return settings().AdMobBidding_InterstitialKeyAndroid; }
    const std::string& RewardedKeyAndroid() const { return settings().AdMobBidding_RewardedKeyAndroid; }
    const std::string& AppKeyIOS() const { return settings().AdMob_AppKeyIOS; }
    const std::string& BannerKeyiOS() const { return settings().AdMobBidding_BannerKeyIOS; }
    const std::string& InterstitialKeyiOS() const { return settings().AdMobBidding_InterstitialKeyIOS; }
    const std::string& RewardedKeyiOS() const { return settings().AdMobBidding_RewardedKeyIOS; }
};

}  // namespace Korvo
