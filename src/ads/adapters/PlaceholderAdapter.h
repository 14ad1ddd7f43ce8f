// An adapter for a network whose SDK calls are absent from this app: it registers and takes part in
// mediation with fixed answers, never starts an ad and never reports. Each network's answers are a table.
#pragma once

#include <string>

#include "ads/adapters/AdAdapter.h"

namespace Korvo {

class PlaceholderAdapter : public AdAdapter {
  public:
    enum class Ready { Never, Always, InDevelopmentBuild, NotImplemented };
    enum class Request { Nothing, StoresCallback, KindNameAsZone, NotImplemented };

    struct Answers {
        AdvertisementProviders provider;
        bool deactivatesObjectWhenUnlisted = false;
        Ready interstitial = Ready::Never;
        Ready rewardedVideo = Ready::Never;
        Ready banner = Ready::Never;
        Request byZone = Request::Nothing;
        Request byKind = Request::Nothing;
        Request rewardedShow = Request::Nothing;
        bool bannerNotImplemented = false;         // ShowBanner and HideBanner
        bool mediationTestNotImplemented = false;  // ShowMediationTest
    };

    explicit PlaceholderAdapter(const Answers& answers) : _answers(answers) {}

    bool isInterstitialReady() override { return Answer(_answers.interstitial, "isInterstitialReady"); }
    bool IsRewardedVideoReady() override { return Answer(_answers.rewardedVideo, "IsRewardedVideoReady"); }
    bool IsBannerReady() override { return Answer(_answers.banner, "IsBannerReady"); }
    void ShowInterstitialByZone(const std::string& zone, InterstitialCallback resultCallback) override;
    void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) override;
    void ShowRewardedVideo(RewardedAdCallback resultCallback) override;
    void ShowMediationTest() override;
    void ShowBanner(BannerPosition bannerPosition) override;
    void HideBanner() override;

  protected:
    AdvertisementProviders Provider() const override { return _answers.provider; }
    bool DeactivatesObjectWhenUnlisted() const override { return _answers.deactivatesObjectWhenUnlisted; }

  private:
    bool Answer(Ready ready, const char* operation) const;

    const Answers& _answers;
};

}  // namespace Korvo
