// Bus message IDs the ad layer posts and observes, and the data keys of the ad-view report.
// The analytics IDs are the analytics manager's own (framework/core/AnalyticsMessages.h); the ad-view keys
// must match what analytics/AnalyticsManager reads (see README.md beside this file).
#pragma once

#include <string_view>

#include "framework/audio/MusicPauseMessages.h"
#include "framework/core/AnalyticsMessages.h"

namespace Korvo {

inline constexpr std::string_view kShowInterstitialMessageID = "AdvertisementManager.ShowInterstitial";
inline constexpr std::string_view kShowRewardedMessageID = "AdvertisementManager.ShowRewarded";
inline constexpr std::string_view kPauseMusicMessageID = kPauseMusicMessage;
inline constexpr std::string_view kUnpauseMusicMessageID = kUnpauseMusicMessage;
inline constexpr std::string_view kBannerShownMessageID = "AdvertisementManager.ShowBanner";

inline constexpr std::string_view kTrackInterstitialMessageID = AnalyticsMessages::kTrackInterstitial;
inline constexpr std::string_view kTrackRewardedVideoMessageID = AnalyticsMessages::kTrackRewardedVideo;

// An ad view for lifetime-value tracking; data: networkName, adType, placement and size (texts; placement
// and size absent when there is none).
inline constexpr std::string_view kTrackAdView4LTVMessageID = AnalyticsMessages::kTrackAdView4LTV;
inline constexpr std::string_view kAdViewNetworkNameKey = "networkName";
inline constexpr std::string_view kAdViewAdTypeKey = "adType";
inline constexpr std::string_view kAdViewPlacementKey = "placement";
inline constexpr std::string_view kAdViewSizeKey = "size";
// A tap on an ad; data: networkName, adType and placement, the keys above.
inline constexpr std::string_view kTrackAdClickMessageID = AnalyticsMessages::kTrackAdClick;

// Data keys of the two request messages.
inline constexpr std::string_view kRequestCallbackKey = "callback";
inline constexpr std::string_view kRequestLevelKey = "level";

}  // namespace Korvo
