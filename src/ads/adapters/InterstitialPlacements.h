// The networks' interstitial placement names per InterstitialKind.
#pragma once

#include <array>
#include <string>

#include "ads/AdTypes.h"

namespace Korvo {

using ZonesByKind = std::array<std::string, 8>;

inline const ZonesByKind kDefaultZonesByKind{"EndLevel",   "Pause",   "Winner",   "Loser",
                                             "StartLevel", "NewGame", "MainMenu", "LevelUP"};

// Kinds PauseZone (2) to OnLevelUP (8) select entry kind - 1; every other kind selects "EndLevel" (0).
inline const std::string& PlacementFor(const ZonesByKind& zones, InterstitialKind kind) {
    const int value = static_cast<int>(kind);
    return zones[value >= 2 && value <= 8 ? static_cast<size_t>(value - 1) : 0];
}

}  // namespace Korvo
