// Bus IDs of the analytics manager's tracking messages. The analytics manager owns them (its public
// *MessageID constants are these); they sit here, beside the bus, so that posters below or beside the
// analytics layer (start-up, the rate prompt, the ad manager) spell them from the same place.
// The payload keys of each message are listed in analytics/AnalyticsManager.h; keep both in step.
#pragma once

#include <string_view>

namespace Korvo::AnalyticsMessages {

inline constexpr std::string_view kTrackBase = "AnalyticsManager.TrackBase";
inline constexpr std::string_view kTrackScreen = "AnalyticsManager.TrackScreen";
inline constexpr std::string_view kTrackLogin = "AnalyticsManager.TrackLogin";
inline constexpr std::string_view kTrackInvite = "AnalyticsManager.TrackInvite";
inline constexpr std::string_view kTrackShare = "AnalyticsManager.TrackShare";
inline constexpr std::string_view kTrackLevelProgression = "AnalyticsManager.TrackLevelProgression";
// Data of kTrackLevelProgression: the won level under this key (int).
inline constexpr std::string_view kLevelProgressionLevelKey = "level";
inline constexpr std::string_view kTrackMovesAdded = "AnalyticsManager.TrackMovesAdded";
inline constexpr std::string_view kTrackRate = "AnalyticsManager.TrackRate";
inline constexpr std::string_view kTrackShowRatePopup = "AnalyticsManager.TrackShowRatePopup";
inline constexpr std::string_view kTrackInterstitial = "AnalyticsManager.TrackInterstitial";
inline constexpr std::string_view kTrackRewardedVideo = "AnalyticsManager.TrackRewardedVideo";
inline constexpr std::string_view kTrackObtainedCoins = "AnalyticsManager.TrackObtainedCoins";
// The bus form of the ad-view report, for ad adapters that cannot reach the analytics manager's static
// entry point (the ads layer does not see the analytics layer). Data: "networkName", "adType",
// "placement", "size", each a text or absent.
inline constexpr std::string_view kTrackAdView4LTV = "AnalyticsManager.TrackAdView4LTV";
// A tap on an ad, as the network's click callback reports it. Data: "networkName", "adType", "placement".
inline constexpr std::string_view kTrackAdClick = "AnalyticsManager.TrackAdClick";

}  // namespace Korvo::AnalyticsMessages
