// AppLovin placeholder: fixed answers.
#include "ads/adapters/AppLovinManager.h"

namespace Korvo {

// Ties readiness for all three ad types to the development-build flag and keeps the callbacks it
// is given without calling them. An interstitial request by kind goes through the request by zone,
// so both end in the same field.
bool AppLovinManager::isInterstitialReady() { return IsDevelopmentBuild(); }
bool AppLovinManager::IsRewardedVideoReady() { return IsDevelopmentBuild(); }
bool AppLovinManager::IsBannerReady() { return IsDevelopmentBuild(); }
void AppLovinManager::ShowInterstitialByZone(const std::string&, InterstitialCallback resultCallback) {
    interstitialCallback = std::move(resultCallback);
}
void AppLovinManager::ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) {
    // The zone method ignores the name, so the kind does not affect what is stored.
    ShowInterstitialByZone(std::string(InterstitialKindName(kind)), std::move(resultCallback));
}
void AppLovinManager::ShowRewardedVideo(RewardedAdCallback resultCallback) {
    rewardedAdCallback = std::move(resultCallback);
}
void AppLovinManager::ShowMediationTest() {}
void AppLovinManager::ShowBanner(BannerPosition) {}
void AppLovinManager::HideBanner() {}

}  // namespace Korvo
