// Chartboost: rewarded-ready in a development build, stores callbacks; no banner and no mediation test.
#pragma once

#include "ads/adapters/PlaceholderAdapter.h"

namespace Korvo {

// Describes the network as one static table that PlaceholderAdapter reads to answer its calls.
class ChartboostManager : public PlaceholderAdapter {
  public:
    // Entries left out keep the defaults of Answers, so interstitials are never ready and an
    // unlisted adapter disables only itself.
    static constexpr Answers kAnswers{.provider = AdvertisementProviders::Chartboost,
                                      .rewardedVideo = Ready::InDevelopmentBuild,
                                      .banner = Ready::NotImplemented,
                                      .byZone = Request::StoresCallback,
                                      .byKind = Request::StoresCallback,
                                      .rewardedShow = Request::StoresCallback,
                                      .bannerNotImplemented = true,
                                      .mediationTestNotImplemented = true};
    // The base keeps a reference, so the table must outlive the adapter.
    ChartboostManager() : PlaceholderAdapter(kAnswers) {}
};

}  // namespace Korvo
