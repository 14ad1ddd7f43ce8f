// [IronsourceManager] The start sequence against a recording client, placements, banner states, the event
// handlers' reports, error lines, ad-view reports on the bus and impression revenue to attribution.
#include "ads/adapters/IronsourceManager.h"

#include <gtest/gtest.h>

#include "ads/setup/AdvertisementObject.h"
#include "framework/services/AdRevenueRoute.h"
#include "framework/services/GDPRManager.h"
#include "platform/registry/Services.h"
#include "support/AdTestFixture.h"
#include "support/RecordingAdNetworkSdk.h"
#include "support/RecordingAttributionSdk.h"
#include "support/RecordingConsentDialogService.h"

namespace {

using Korvo::AdResult;
using Korvo::InterstitialKind;

// Expectations compare the whole call list of the recording client, so an extra, missing or
// reordered SDK call fails a test. Several tests clear that list after the start to look at later
// calls alone.
class IronsourceManagerTest : public Testing::AdFixture {
  protected:
    // One provider and its Android key are enough for a start. Settings that a test changes must
    // be set before StartAdapter, which runs the frames that read them.
    IronsourceManagerTest() {
        settings.advertisementProviders = {Korvo::AdvertisementProviders::Ironsource};
        settings.Ironsource_AppKeyAndroid = "android-key";
    }
    // Builds the authored manager object and runs the frames in which the manager and its adapter start.
    Korvo::IronsourceManager& StartAdapter() {
        Engine::Object& object = world.CreateObject("Advertisement");
        Korvo::AddAdvertisementManager(object).settings = &settings;
        Frames(2);  // the manager's set-up adds the adapter, which starts a frame later
        // The adapter sits on the same object as the manager, so destroying adapter.object() ends
        // both. The reference must not be used after that.
        return *object.GetComponent<Korvo::IronsourceManager>();
    }
    std::vector<std::string> Results() const { return results; }
    // The callback captures the fixture and appends to results, so it can stay stored in the
    // adapter and record several outcomes of one request in their order.
    Korvo::InterstitialCallback Interstitials() {
        return [this](AdResult result) { results.emplace_back(Korvo::AdResultName(result)); };
    }
    // Flattens the three arguments into one string. std::to_string prints a double with six
    // decimals, so an amount of 25 reads "25.000000" in the expectations.
    Korvo::RewardedAdCallback Rewards() {
        return [this](AdResult result, const std::string& type, double amount) {
            results.push_back(std::string(Korvo::AdResultName(result)) + " " + type + " " + std::to_string(amount));
        };
    }

    std::vector<std::string> results;
};

// The order is the point: consent and user id must reach the client before Init. The interstitial
// is loaded last, after the subscription, so that its events find a listener.
TEST_F(IronsourceManagerTest, StartPassesConsentAndUserIdThenInitialisesTheEnabledUnits) {
    // Logging is what brings ValidateIntegration into the sequence; the next test starts units
    // without setting it and expects no such call.
    settings.activateLog = true;
    StartAdapter();
    const std::string userId = application.deviceUniqueIdentifier();
    EXPECT_EQ(sdk.calls,
              (std::vector<std::string>{"SetConsent true", "SetUserId " + userId,
                                        "Init android-key INTERSTITIAL,REWARDED_VIDEO,BANNER", "ValidateIntegration",
                                        "SetAdaptersDebug false", "Subscribe", "LoadInterstitial"}));
    EXPECT_TRUE(log.Contains("IronsourceAdUnits.INTERSTITIAL"));
    EXPECT_TRUE(log.Contains("IronsourceAdUnits.BANNER"));
    ASSERT_EQ(Korvo::AdvertisementManager::Instance()->adManagers().size(), 1u);
}

TEST_F(IronsourceManagerTest, UnitsFollowTheSettings) {
    struct Case {
        // An empty call list stands for "nothing was initialised", and the checks below derive
        // their expected values from that.
        bool interstitial, rewarded, banner;
        std::vector<std::string> calls;  // after the user id
    };
    // With all units off, Init is skipped entirely. With the interstitial off, Init names the
    // other two units and no LoadInterstitial follows.
    for (const Case& c :
         {Case{false, false, false, {}},
          Case{false, true, true, {"Init android-key REWARDED_VIDEO,BANNER", "SetAdaptersDebug true", "Subscribe"}}}) {
        settings.enableInterstitial = c.interstitial;
        settings.enableRewardedVideo = c.rewarded;
        settings.enableBanner = c.banner;
        // The development flag decides the SetAdaptersDebug argument: true here, false in the
        // start test above.
        application.SetDevelopmentBuildForTests(true);
        sdk.calls.clear();
        log.Clear();
        Korvo::IronsourceManager& adapter = StartAdapter();
        // Consent and user id are sent even when no unit is enabled. The assertion also guards the
        // begin() + 2 below, which skips those two calls.
        ASSERT_GE(sdk.calls.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(sdk.calls.begin() + 2, sdk.calls.end()), c.calls);
        EXPECT_EQ(adapter.isInitialized, !c.calls.empty());
        EXPECT_EQ(log.ContainsPart("IronsourceAdUnits."), !c.calls.empty());
        if (c.calls.empty()) {
            // An adapter that was not initialised must keep the pause from the client, so the
            // count stays at the two start calls.
            world.SendApplicationPause(true);
            EXPECT_EQ(sdk.calls.size(), 2u);
        }
        // The first manager has to be gone before the next case adds its own, because a second
        // live manager destroys its own object. The frame lets the destruction take effect.
        world.Destroy(adapter.object());
        Frame();
        log.Clear();
    }
}

TEST_F(IronsourceManagerTest, ConsentFollowsTheTermsWhereRegulationApplies) {
    consent.applicable = true;
    // No stored advertising choice is set here, so the declined terms alone lead to the refusal.
    consent.termsAccepted = false;
    StartAdapter();
    EXPECT_EQ(sdk.calls.front(), "SetConsent false");
}

TEST_F(IronsourceManagerTest, InterstitialsUseThePlacementOfTheirKind) {
    Korvo::IronsourceManager& adapter = StartAdapter();
    struct Case {
        InterstitialKind kind;
        const char* placement;
    };
    // Any, Static and Video share the end-of-level placement; the other five kinds have one of
    // their own.
    for (const Case c :
         {Case{InterstitialKind::WinZone, "Winner"}, Case{InterstitialKind::Any, "EndLevel"},
          Case{InterstitialKind::Static, "EndLevel"}, Case{InterstitialKind::Video, "EndLevel"},
          Case{InterstitialKind::PauseZone, "Pause"}, Case{InterstitialKind::LoseZone, "Loser"},
          Case{InterstitialKind::OnMainMenu, "MainMenu"}, Case{InterstitialKind::OnLevelUP, "LevelUP"}}) {
        sdk.calls.clear();
        // The empty callback is accepted: a caller that does not care about the result may pass
        // none.
        adapter.ShowInterstitialByKind(c.kind, {});
        EXPECT_EQ(sdk.calls, std::vector<std::string>{std::string("ShowInterstitial ") + c.placement});
    }
}

TEST_F(IronsourceManagerTest, InterstitialEventsReportAndReloadAndTrackTheView) {
    Korvo::IronsourceManager& adapter = StartAdapter();
    adapter.ShowInterstitialByKind(InterstitialKind::WinZone, Interstitials());
    // Drops the start and show calls, so that the list below proves one reload for the closed ad
    // and none for the successful show.
    sdk.calls.clear();
    sdk.Raise(&Engine::AdNetworkEvents::interstitialShowSucceeded);
    sdk.Raise(&Engine::AdNetworkEvents::interstitialClosed);
    EXPECT_EQ(Results(), (std::vector<std::string>{"Shown", "Closed"}));
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"LoadInterstitial"});
    // Shown and Closed together give one view report. Its placement is the one chosen by the
    // earlier show request, since these events carry none.
    ASSERT_EQ(bus.ids, std::vector<std::string>{"AnalyticsManager.TrackAdView4LTV"});
    const Korvo::ParamMap& data = *bus.messages[0].data;
    EXPECT_EQ(Korvo::ParamAs<std::string>(data, "networkName"), "ironSource");
    EXPECT_EQ(Korvo::ParamAs<std::string>(data, "adType"), "Interstitial");
    EXPECT_EQ(Korvo::ParamAs<std::string>(data, "placement"), "Winner");
    // The size key belongs to banner reports; an interstitial leaves it out.
    EXPECT_FALSE(data.contains("size"));

    // A failed load is answered with another load request, and both error lines are written. The
    // code appears twice in the first line, as 509 and 509.
    sdk.Raise(&Engine::AdNetworkEvents::interstitialLoadFailed, Engine::AdNetworkError{509, "No fill"});
    EXPECT_EQ(sdk.calls.back(), "LoadInterstitial");
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{"IronSourceError : Code >> 509 // ErrorCode >> 509",
                                        "IronSourceError : Description >> No fill"}));
    // The callback outlives Closed, so a later failure event still reaches the last caller.
    sdk.Raise(&Engine::AdNetworkEvents::interstitialShowFailed, Engine::AdNetworkError{520, "Show failed"});
    EXPECT_EQ(Results().back(), "Failed");
}

TEST_F(IronsourceManagerTest, AWatchedVideoReportsThePlacementRewardBetweenShownAndClosed) {
    Korvo::IronsourceManager& adapter = StartAdapter();
    sdk.Raise(&Engine::AdNetworkEvents::rewardedVideoOpened);  // no callback stored yet: nothing reported
    EXPECT_TRUE(Results().empty());
    adapter.ShowRewardedVideo(Rewards());
    EXPECT_EQ(sdk.calls.back(), "ShowRewardedVideo");
    sdk.Raise(&Engine::AdNetworkEvents::rewardedVideoOpened);
    sdk.Raise(&Engine::AdNetworkEvents::rewardedVideoRewarded, Engine::AdPlacement{"DoubleCoins", "coins", 25});
    sdk.Raise(&Engine::AdNetworkEvents::rewardedVideoClosed);
    // The placement's amount, 25, replaces the default 1 for Rewarded alone. The type stays
    // virtual_currency although the placement names "coins".
    EXPECT_EQ(Results(),
              (std::vector<std::string>{"Shown virtual_currency 1.000000", "Rewarded virtual_currency 25.000000",
                                        "Closed virtual_currency 1.000000"}));
    EXPECT_TRUE(log.Contains("[Korvo] User completed video and should be rewarded."));
    ASSERT_EQ(bus.ids, std::vector<std::string>{"AnalyticsManager.TrackAdView4LTV"});
    EXPECT_EQ(Korvo::ParamAs<std::string>(*bus.messages[0].data, "adType"), "Rewarded Video");
    // The view report takes its placement from the reward event, because ShowRewardedVideo passes
    // no placement to the client.
    EXPECT_EQ(Korvo::ParamAs<std::string>(*bus.messages[0].data, "placement"), "DoubleCoins");

    sdk.Raise(&Engine::AdNetworkEvents::rewardedVideoShowFailed, Engine::AdNetworkError{1, "gone"});
    EXPECT_EQ(Results().back(), "Failed virtual_currency 1.000000");
    EXPECT_EQ(log.Count("IronSourceError : Code >> 1 // ErrorCode >> 1"), 1);
}

TEST_F(IronsourceManagerTest, TheBannerLoadsOnceThenRedisplaysUntilALoadFails) {
    Korvo::IronsourceManager& adapter = StartAdapter();
    sdk.calls.clear();
    // The client already knows a strip 84 high, but the adapter must report zero height until the
    // load event arrives.
    sdk.bannerSlot = {Engine::AdBannerPosition::Bottom, 84};
    adapter.ShowBanner(Korvo::BannerPosition::bottom);
    adapter.ShowBanner(Korvo::BannerPosition::bottom);  // still loading: asks again
    EXPECT_EQ(adapter.BannerSlot().height, 0.0f);       // nothing on screen before the load
    sdk.Raise(&Engine::AdNetworkEvents::bannerLoaded);
    EXPECT_EQ(adapter.BannerSlot(), sdk.bannerSlot);
    // The banner was loaded at the bottom, so asking for the top merely redisplays it:
    // DisplayBanner carries no position.
    adapter.ShowBanner(Korvo::BannerPosition::top);
    adapter.HideBanner();
    adapter.ShowBanner(Korvo::BannerPosition::top);
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"LoadBanner SMART bottom BOTTOM", "LoadBanner SMART bottom BOTTOM",
                                                   "DisplayBanner", "HideBanner", "DisplayBanner"}));
    // One load gives one view report; showing the loaded banner again adds none. The placement is
    // still the BOTTOM of the load request.
    ASSERT_EQ(bus.ids, std::vector<std::string>{"AnalyticsManager.TrackAdView4LTV"});
    EXPECT_EQ(Korvo::ParamAs<std::string>(*bus.messages[0].data, "placement"), "BOTTOM");
    EXPECT_EQ(Korvo::ParamAs<std::string>(*bus.messages[0].data, "size"), "SMART");

    // A load failure discards the loaded state. The slot goes back to zero and the next ShowBanner
    // loads afresh, this time with the requested top position.
    sdk.Raise(&Engine::AdNetworkEvents::bannerLoadFailed, Engine::AdNetworkError{606, "No banner"});
    EXPECT_EQ(adapter.BannerSlot().height, 0.0f);
    sdk.calls.clear();
    adapter.ShowBanner(Korvo::BannerPosition::top);
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"LoadBanner SMART top TOP"});
    EXPECT_TRUE(log.Contains("IronSourceError : Description >> No banner"));
    // Readiness does not depend on a loaded banner: it holds here with the last load failed and
    // the new one unanswered.
    EXPECT_TRUE(adapter.IsBannerReady());
}

TEST_F(IronsourceManagerTest, ImpressionRevenueGoesOnlyToTheAttributionClientAnalyticsStarted) {
    StartAdapter();
    Engine::AdImpression impression;
    impression.instanceId = "inst-1";
    impression.instanceName = "House";
    impression.auctionId = "auction-9";
    impression.adNetwork = "local";
    impression.placement = "Winner";
    impression.adUnit = "interstitial";
    impression.revenue = 0.0125;
    // The client is installed, but no analytics controller set it up (module off, consent declined).
    sdk.Raise(&Engine::AdNetworkEvents::impressionSucceeded, impression);
    EXPECT_TRUE(attribution.calls.empty());

    Engine::Object& controller = world.CreateObject("SingularStandIn");
    // Opening the route ties the attribution client to a component. From here impressions are
    // forwarded, until that component's object is destroyed.
    Korvo::AdRevenueRoute::Open(controller.AddComponent<Engine::Component>(), attribution);
    // An impression without a revenue value is dropped even while the route is open.
    impression.revenue.reset();
    sdk.Raise(&Engine::AdNetworkEvents::impressionSucceeded, impression);
    EXPECT_TRUE(attribution.calls.empty());
    impression.revenue = 0.0125;
    sdk.Raise(&Engine::AdNetworkEvents::impressionSucceeded, impression);
    EXPECT_EQ(attribution.calls, std::vector<std::string>{"AdRevenue IronSource USD 0.012500 inst-1 House auction-9 "
                                                          "local Winner interstitial"});

    world.Destroy(controller);  // consent withdrawn: the controller goes
    Frame();
    sdk.Raise(&Engine::AdNetworkEvents::impressionSucceeded, impression);
    // Still the one call from before: destroying the controller closed the route, although the
    // client object itself lives on.
    EXPECT_EQ(attribution.calls.size(), 1u);
}

TEST_F(IronsourceManagerTest, TheNetworkHearsThePersonalisationChoiceAtStartAndWhenItChanges) {
    consent.applicable = true;
    consent.termsAccepted = true;
    // The stored advertising choice wins over the accepted terms: consent needs both.
    consent.states["Publicidad"] = Engine::ConsentState::No;  // switched off in an earlier run
    StartAdapter();
    EXPECT_EQ(sdk.calls.front(), "SetConsent false");

    Engine::Object& gdprObject = world.CreateObject("GDPR");
    Korvo::GDPRManager& gdpr = gdprObject.AddComponent<Korvo::GDPRManager>();
    Frame();
    gdpr.ShowGdprSeleccionar();
    Frame();
    sdk.calls.clear();
    consent.CloseConsentDialog({{"Publicidad", true}});
    // The new choice reaches the client within two frames after the dialog closes. The list holds
    // that single call, so the network is told without a second Init.
    Frames(2);
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"SetConsent true"});
    gdpr.ShowGdprSeleccionar();
    Frame();
    consent.CloseConsentDialog({{"Publicidad", false}});
    Frames(2);
    EXPECT_EQ(sdk.calls.back(), "SetConsent false");
}

// Declined terms, then the privacy settings with the ads switch on: the network still hears no consent.
TEST_F(IronsourceManagerTest, AfterDeclinedTermsTheAdsSwitchAloneGivesNoConsent) {
    consent.applicable = true;
    consent.termsAccepted = false;
    consent.states["Publicidad"] = Engine::ConsentState::No;
    StartAdapter();
    Korvo::GDPRManager& gdpr = world.CreateObject("GDPR").AddComponent<Korvo::GDPRManager>();
    Frame();
    gdpr.ShowGdprSeleccionar();
    Frame();
    // Closing a dialog that never opened would prove nothing, so the test stops here if it is not
    // open.
    ASSERT_TRUE(consent.consentDialogOpen());
    sdk.calls.clear();
    consent.CloseConsentDialog({{"Publicidad", true}});
    Frames(2);
    // The switch is stored as Yes, yet the network is sent false, because the declined terms still
    // count.
    EXPECT_EQ(consent.GetConsentState("Publicidad"), Engine::ConsentState::Yes);
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"SetConsent false"});
}

TEST_F(IronsourceManagerTest, PauseReachesTheClientAndDestructionUnsubscribes) {
    Korvo::IronsourceManager& adapter = StartAdapter();
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    // Both pause states are forwarded in order, as the last two calls of the list.
    EXPECT_EQ(sdk.calls[sdk.calls.size() - 2], "OnApplicationPause true");
    EXPECT_EQ(sdk.calls.back(), "OnApplicationPause false");
    adapter.ShowMediationTest();
    EXPECT_EQ(sdk.calls.back(), "ValidateIntegration");
    // This network has no consent window of its own, and the adapter says so by throwing rather
    // than by doing nothing.
    EXPECT_THROW(adapter.ShowConsentWindow(), Korvo::AdNotImplementedError);
    world.Destroy(adapter.object());
    Frame();
    // A subscription left behind would call into a destroyed component on the next network event.
    EXPECT_TRUE(sdk.subscribers.empty());
}

}  // namespace
