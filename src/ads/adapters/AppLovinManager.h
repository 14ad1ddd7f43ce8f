// AppLovin: ready for every kind in a development build; it stores the callbacks and never reports.
#pragma once

#include "ads/adapters/PlaceholderAdapter.h"

namespace Korvo {

class AppLovinManager : public PlaceholderAdapter {
  public:
    static constexpr Answers kAnswers{.provider = AdvertisementProviders::AppLovin,
                                      .interstitial = Ready::InDevelopmentBuild,
                                      .rewardedVideo = Ready::InDevelopmentBuild,
                                      .banner = Ready::InDevelopmentBuild,
                                      .byZone = Request::StoresCallback,
                                      .byKind = Request::KindNameAsZone,
                                      .rewardedShow = Request::StoresCallback};
    AppLovinManager() : PlaceholderAdapter(kAnswers) {}
};

}  // namespace Korvo
