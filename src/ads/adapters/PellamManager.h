// Pellam: never ready and shows nothing; keeps the interstitial placement table.
#pragma once

#include "ads/adapters/InterstitialPlacements.h"
#include "ads/adapters/PlaceholderAdapter.h"

namespace Korvo {

class PellamManager : public PlaceholderAdapter {
  public:
    static constexpr Answers kAnswers{.provider = AdvertisementProviders::Pellam};
    PellamManager() : PlaceholderAdapter(kAnswers) {}

    ZonesByKind zonesByKind = kDefaultZonesByKind;

    const std::string& AppKeyAndroid() const { return settings().Pellam_AppKeyAndroid; }
    const std::string& AppKeyIOS() const { return settings().Pellam_AppKeyIOS; }
};

}  // namespace Korvo
