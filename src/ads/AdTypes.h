// Ad vocabulary shared by the game and the ad mediation layer: results, interstitial kinds, callbacks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Korvo {

// Values are stored and compared by number; never renumber.
enum class AdResult { Skipped = 0, Failed = 1, NotReady = 2, Closed = 3, Rewarded = 4, Shown = 5 };

enum class InterstitialKind {
    Static = 0,
    Video = 1,
    PauseZone = 2,
    WinZone = 3,
    LoseZone = 4,
    StartLevelZone = 5,
    OnNewGameZone = 6,
    OnMainMenu = 7,
    OnLevelUP = 8,
    Any = 9
};

// An empty function is "no callback".
using InterstitialCallback = std::function<void(AdResult result)>;
// type names the reward, amount gives its size.
using RewardedAdCallback = std::function<void(AdResult result, const std::string& type, double amount)>;

// "Closed" for AdResult::Closed; empty for a value outside the enumeration.
std::string_view AdResultName(AdResult result);
// "WinZone" for InterstitialKind::WinZone; empty for a value outside the enumeration.
std::string_view InterstitialKindName(InterstitialKind kind);

}  // namespace Korvo
