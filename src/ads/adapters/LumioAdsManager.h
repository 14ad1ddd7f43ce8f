// LumioAds: always banner-ready, shows nothing; no mediation test.
#pragma once

#include "ads/adapters/PlaceholderAdapter.h"

namespace Korvo {

// Passes a static answer table to PlaceholderAdapter and reads the network's game ids from the
// settings record.
class LumioAdsManager : public PlaceholderAdapter {
  public:
    static constexpr Answers kAnswers{
        .provider = AdvertisementProviders::LumioAds, .banner = Ready::Always, .mediationTestNotImplemented = true};
    LumioAdsManager() : PlaceholderAdapter(kAnswers) {}

    // The reference points into the current settings record and is looked up again on each call.
    const std::string& GoogleGameID() const { return settings().LumioAds_GameIdAndroid; }
    const std::string& AppleGameID() const { return settings().LumioAds_GameIdIOS; }
};

}  // namespace Korvo
