// Pellam placeholder: fixed answers.
#include "ads/adapters/PellamManager.h"

namespace Korvo {

// Takes part with nothing to offer: no ad type is ever ready, show requests return without effect,
// and the callbacks passed in are dropped, so a caller gets no result through them.
bool PellamManager::isInterstitialReady() { return false; }
bool PellamManager::IsRewardedVideoReady() { return false; }
bool PellamManager::IsBannerReady() { return false; }
void PellamManager::ShowInterstitialByZone(const std::string&, InterstitialCallback) {}
void PellamManager::ShowInterstitialByKind(InterstitialKind, InterstitialCallback) {}
void PellamManager::ShowRewardedVideo(RewardedAdCallback) {}
void PellamManager::ShowMediationTest() {}
void PellamManager::ShowBanner(BannerPosition) {}
void PellamManager::HideBanner() {}

}  // namespace Korvo
