// Fixed answers of the placeholder adapters.
#include "ads/adapters/PlaceholderAdapter.h"

namespace Korvo {

// Answers ad calls from a per-network table instead of a client. Readiness queries go through
// Answer, show requests look up what to do with their callback, and entries marked as not
// implemented throw. Stored callbacks are not called here.
bool PlaceholderAdapter::Answer(Ready ready, const char* operation) const {
    switch (ready) {
        case Ready::Never:
            return false;
        case Ready::Always:
            return true;
        case Ready::InDevelopmentBuild:
            return IsDevelopmentBuild();
        case Ready::NotImplemented:
            break;
    }
    // Reached only by Ready::NotImplemented; the call throws, so no value is returned.
    NotImplemented(operation);
}

void PlaceholderAdapter::ShowInterstitialByZone(const std::string&, InterstitialCallback resultCallback) {
    if (_answers.byZone == Request::NotImplemented) NotImplemented("ShowInterstitialByZone");
    // With Request::Nothing the new callback is dropped and one stored earlier stays in place.
    if (_answers.byZone == Request::StoresCallback) interstitialCallback = std::move(resultCallback);
}

void PlaceholderAdapter::ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) {
    switch (_answers.byKind) {
        case Request::Nothing:
            return;
        case Request::StoresCallback:
            interstitialCallback = std::move(resultCallback);
            return;
        case Request::KindNameAsZone:
            // The byZone entry then decides what happens to the callback: with StoresCallback
            // there, it ends in interstitialCallback.
            ShowInterstitialByZone(std::string(InterstitialKindName(kind)), std::move(resultCallback));
            return;
        case Request::NotImplemented:
            NotImplemented("ShowInterstitialByKind");
    }
}

void PlaceholderAdapter::ShowRewardedVideo(RewardedAdCallback resultCallback) {
    if (_answers.rewardedShow == Request::NotImplemented) NotImplemented("ShowRewardedVideo");
    if (_answers.rewardedShow == Request::StoresCallback) rewardedAdCallback = std::move(resultCallback);
}

void PlaceholderAdapter::ShowMediationTest() {
    if (_answers.mediationTestNotImplemented) NotImplemented("ShowMediationTest");
}

void PlaceholderAdapter::ShowBanner(BannerPosition) {
    // This flag covers ShowBanner and HideBanner; IsBannerReady follows the separate banner entry.
    if (_answers.bannerNotImplemented) NotImplemented("ShowBanner");
}

void PlaceholderAdapter::HideBanner() {
    if (_answers.bannerNotImplemented) NotImplemented("HideBanner");
}

}  // namespace Korvo
