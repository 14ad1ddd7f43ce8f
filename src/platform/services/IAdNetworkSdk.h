// The working ad network's client (IronSource mediation on a phone): consent, user id, initialisation with
// ad units, interstitials, rewarded videos, one banner, integration checks and the network's events.
//
// Threads: every call and every event on the main thread; the client delivers its events there itself.
// Lifetime: the client outlives every subscriber; a subscriber unsubscribes before it goes away.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/IAdImpressionFeed.h"

namespace Engine {

enum class AdUnit { Interstitial, RewardedVideo, Banner };
enum class AdBannerPosition { Top, Bottom };

// The network's identifier of an ad unit: "INTERSTITIAL", "REWARDED_VIDEO", "BANNER".
constexpr const char* AdUnitIdentifier(AdUnit unit) {
    switch (unit) {
        case AdUnit::Interstitial:
            return "INTERSTITIAL";
        case AdUnit::RewardedVideo:
            return "REWARDED_VIDEO";
        case AdUnit::Banner:
            return "BANNER";
    }
    return "";
}

// The strip the banner covers along its edge while it is on screen: its height in logical screen pixels,
// 0 while no banner shows (none loaded, hidden, no fill). Screens lay themselves out around it.
struct AdBannerSlot {
    AdBannerPosition position = AdBannerPosition::Bottom;
    float height = 0;
    constexpr bool operator==(const AdBannerSlot&) const = default;
};

struct AdNetworkError {
    int code = 0;
    std::string description;
};

// A rewarded-video placement and what it pays.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

// One handler per event; an empty handler ignores that event.
struct AdNetworkEvents {
    std::function<void()> rewardedVideoOpened;
    std::function<void()> rewardedVideoClosed;
    std::function<void(const AdPlacement&)> rewardedVideoRewarded;
    std::function<void(const AdNetworkError&)> rewardedVideoShowFailed;
    std::function<void(const AdNetworkError&)> interstitialLoadFailed;
    std::function<void()> interstitialShowSucceeded;
    std::function<void(const AdNetworkError&)> interstitialShowFailed;
    std::function<void()> interstitialClosed;
    std::function<void()> interstitialClicked;  // the player tapped the ad (a phone then leaves the app)
    std::function<void()> bannerLoaded;
    std::function<void(const AdNetworkError&)> bannerLoadFailed;
    std::function<void()> bannerClicked;
    std::function<void(const AdImpression&)> impressionSucceeded;
};

class IAdNetworkSdk {
  public:
    using SubscriptionId = int;
    virtual ~IAdNetworkSdk() = default;

    virtual void SetConsent(bool consent) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the units given; rewarded videos then load by themselves, interstitials on LoadInterstitial.
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetAdaptersDebug(bool enabled) = 0;

    // Handlers run in subscription order, each event to each subscriber.
    virtual SubscriptionId Subscribe(AdNetworkEvents events) = 0;
    virtual void Unsubscribe(SubscriptionId id) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placementName) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;

    // size: "SMART" (the width of the screen, the height the network picks).
    virtual void LoadBanner(const std::string& size, AdBannerPosition position, const std::string& placementName) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    // Where the banner is now, for the screens; asked every frame, so it answers at once.
    virtual AdBannerSlot BannerSlot() const = 0;

    virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace Engine
