// Bus IDs the ad manager posts around full-screen ads so the game falls silent; the ad manager posts
// these constants and the pause components observe them, so keep both sides on this one spelling.
#pragma once

#include <string_view>

namespace Korvo {

inline constexpr std::string_view kPauseMusicMessage = "AdvertisementManager.PauseMusic";
inline constexpr std::string_view kUnpauseMusicMessage = "AdvertisementManager.UnpauseMusic";

}  // namespace Korvo
