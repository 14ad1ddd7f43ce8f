// Chartboost placeholder: fixed answers; banners and the mediation test are not offered.
#include "ads/adapters/ChartboostManager.h"

namespace Korvo {

// Keeps the callbacks of interstitial and rewarded requests without starting an ad, and throws for
// the calls the network does not offer.
bool ChartboostManager::isInterstitialReady() { return false; }
bool ChartboostManager::IsRewardedVideoReady() { return IsDevelopmentBuild(); }
// NotImplemented throws and is marked noreturn, so this bool method needs no return statement.
bool ChartboostManager::IsBannerReady() { NotImplemented("IsBannerReady"); }
void ChartboostManager::ShowInterstitialByZone(const std::string&, InterstitialCallback resultCallback) {
    interstitialCallback = std::move(resultCallback);
}
void ChartboostManager::ShowInterstitialByKind(InterstitialKind, InterstitialCallback resultCallback) {
    // Same field as the by-zone request: the later of two requests replaces the earlier callback.
    interstitialCallback = std::move(resultCallback);
}
void ChartboostManager::ShowRewardedVideo(RewardedAdCallback resultCallback) {
    rewardedAdCallback = std::move(resultCallback);
}
void ChartboostManager::ShowMediationTest() { NotImplemented("ShowMediationTest"); }
void ChartboostManager::ShowBanner(BannerPosition) { NotImplemented("ShowBanner"); }
void ChartboostManager::HideBanner() { NotImplemented("HideBanner"); }

}  // namespace Korvo
