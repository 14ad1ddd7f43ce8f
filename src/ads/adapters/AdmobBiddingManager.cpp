// AdMob bidding placeholder: fixed answers.
#include "ads/adapters/AdmobBiddingManager.h"

namespace Korvo {

// Turns down the three readiness queries and starts no ad on any show request.
bool AdmobBiddingManager::isInterstitialReady() { return false; }
bool AdmobBiddingManager::IsRewardedVideoReady() { return false; }
bool AdmobBiddingManager::IsBannerReady() { return false; }
void AdmobBiddingManager::ShowInterstitialByZone(const std::string&, InterstitialCallback resultCallback) {
    // The zone is ignored and the callback replaces the one stored before; ShowInterstitialByKind
    // drops its callback instead.
    interstitialCallback = std::move(resultCallback);
}
void AdmobBiddingManager::ShowInterstitialByKind(InterstitialKind, InterstitialCallback) {}
void AdmobBiddingManager::ShowRewardedVideo(RewardedAdCallback) {}
void AdmobBiddingManager::ShowMediationTest() {}
void AdmobBiddingManager::ShowBanner(BannerPosition) {}
void AdmobBiddingManager::HideBanner() {}

}  // namespace Korvo
