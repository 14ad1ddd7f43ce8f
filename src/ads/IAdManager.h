// The contract every ad network adapter implements, and the caller's permission for zone requests.
#pragma once

#include <stdexcept>
#include <string>

#include "ads/AdTypes.h"
#include "framework/settings/SettingsEnums.h"
#include "platform/services/IAdNetworkSdk.h"

namespace Korvo {

// Readiness tests answer at once and change nothing. A show operation on a ready adapter reports the
// outcome later through the callback it was given, possibly several times for one ad (Shown, then
// Closed); the banner operations report nothing back. All calls come on the main thread.
class IAdManager {
  public:
    virtual ~IAdManager() = default;

    // Position of the adapter's network in the settings' advertisementProviders, -1 when not listed.
    virtual int Order() const = 0;
    virtual bool isInterstitialReady() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual bool IsBannerReady() = 0;
    virtual void ShowInterstitialByZone(const std::string& zone, InterstitialCallback resultCallback) = 0;
    virtual void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) = 0;
    virtual void ShowRewardedVideo(RewardedAdCallback resultCallback) = 0;
    virtual void ShowMediationTest() = 0;
    virtual void ShowConsentWindow() = 0;
    virtual void ShowBanner(BannerPosition bannerPosition) = 0;
    virtual void HideBanner() = 0;
    // The strip this adapter's banner covers now (height 0: none on screen); networks without a banner
    // on screen keep the default.
    virtual Engine::AdBannerSlot BannerSlot() const { return {}; }
};

// Whether an interstitial may be shown for a zone; supplied by the caller of the zone request.
class IAdPermission {
  public:
    virtual ~IAdPermission() = default;
    virtual bool CanShow(const std::string& zone) = 0;
};

// Raised by an adapter for an operation its network does not offer; nobody in the ad layer catches it.
class AdNotImplementedError : public std::logic_error {
  public:
    explicit AdNotImplementedError(const std::string& what) : std::logic_error(what + " is not implemented") {}
};

}  // namespace Korvo
