// Member names of the ad enumerations, as logs and zone names spell them.
#include "ads/AdTypes.h"

#include <array>

namespace Korvo {

// The value itself is the index, so the names must stand in the order of the enumeration's
// numbers. A negative value becomes a huge size_t and fails the same bound check that turns away
// 6.
std::string_view AdResultName(AdResult result) {
    static constexpr std::array<std::string_view, 6> kNames{"Skipped", "Failed",   "NotReady",
                                                            "Closed",  "Rewarded", "Shown"};
    const auto index = static_cast<size_t>(result);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::string_view InterstitialKindName(InterstitialKind kind) {
    // A new kind needs its name at the matching position here.
    static constexpr std::array<std::string_view, 10> kNames{
        "Static",         "Video",         "PauseZone",  "WinZone",   "LoseZone",
        "StartLevelZone", "OnNewGameZone", "OnMainMenu", "OnLevelUP", "Any"};
    const auto index = static_cast<size_t>(kind);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace Korvo
