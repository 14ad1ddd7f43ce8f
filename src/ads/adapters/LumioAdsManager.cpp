// LumioAds placeholder: fixed answers; the mediation test is not offered.
#include "ads/adapters/LumioAdsManager.h"

namespace Korvo {

// Reports a banner as ready while ignoring requests to show one, and drops the callbacks of
// interstitial and rewarded requests.
bool LumioAdsManager::isInterstitialReady() { return false; }
bool LumioAdsManager::IsRewardedVideoReady() { return false; }
bool LumioAdsManager::IsBannerReady() { return true; }
void LumioAdsManager::ShowInterstitialByZone(const std::string&, InterstitialCallback) {}
void LumioAdsManager::ShowInterstitialByKind(InterstitialKind, InterstitialCallback) {}
void LumioAdsManager::ShowRewardedVideo(RewardedAdCallback) {}
// Throws, unlike the other calls here, so a caller must be ready for AdNotImplementedError.
void LumioAdsManager::ShowMediationTest() { NotImplemented("ShowMediationTest"); }
void LumioAdsManager::ShowBanner(BannerPosition) {}
void LumioAdsManager::HideBanner() {}

}  // namespace Korvo
