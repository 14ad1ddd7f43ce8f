// [AnalyticsControllers] Each controller against its recording client: the calls, names, parameters and
// order of Init and of the events; placeholders; user ids.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "analytics/controllers/AnalyticsUserId.h"
#include "analytics/controllers/ControllerCatalog.h"
#include "analytics/controllers/FacebookAnalyticsController.h"
#include "analytics/controllers/IronsourceAnalyticsController.h"
#include "analytics/controllers/PlaceholderControllers.h"
#include "analytics/controllers/SingularAnalyticsController.h"
#include "framework/settings/KorvoSettingsLoader.h"
#include "platform/assets/Resources.h"
#include "support/AnalyticsFixture.h"

namespace {

using Engine::ConsentState;
using Korvo::AnalyticsProviders;
using Korvo::EventParams;
using Strings = std::vector<std::string>;

// regex_match needs the whole text to fit, so an id must be five groups of lowercase hex digits,
// 8-4-4-4-12, with nothing before or after. Generated ids differ from run to run, which is why the
// tests check their form and not their value.
const std::regex kGuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

class ProviderControllersTest : public Testing::AnalyticsFixture {
  protected:
    ProviderControllersTest() {
        settings.analyticsProviders = {AnalyticsProviders::Singular, AnalyticsProviders::Facebook,
                                       AnalyticsProviders::Ironsource, AnalyticsProviders::Kochava,
                                       AnalyticsProviders::Tenjin};
        // Controllers use these values in Init, so they are in place before one is added. The
        // expected calls below repeat them, so a change here has to be made there as well.
        analytics().SingularAPIKey = "tileloop_key_0001a";
        analytics().SingularAPISecret = "0123456789abcdef0123456789abcdef";
        settings.Ironsource_AppKeyAndroid = "1a2b3c";
        settings.LoadAnalyticsModule = false;  // the manager creates nothing: the tests place their controllers
        AddManager();
    }
    // Adds a controller to the manager's object without running Init. Init runs when the next
    // Frame starts the controller or when a test calls it, so tests can send events without it,
    // and doing both runs it twice.
    template <class C>
    C& Place() {
        return analyticsObject->AddComponent<C>();
    }
    // Every typed operation once, in slot order.
    static void EveryEvent(Korvo::IAnalyticsController& c) {
        // The space in the name matters: Singular and Facebook pass it on unchanged, while
        // Ironsource turns it into an underscore, Show_Level_Select. The expected lists and
        // Kochava's count of 11 depend on these thirteen calls, so a new operation here means
        // updating them.
        c.TrackScreen("Level Select");
        c.TrackLogin("Facebook");
        c.TrackInvite(3, "SocialNetwork");
        c.TrackShare("SocialNetwork");
        c.TrackLevelProgression(12);
        c.TrackMovesAdded();
        c.TrackObtainedCoins("Rate", 10);
        c.TrackRate("Rate");
        c.TrackShowRatePopup("Rate");
        c.TrackInterstitial(100);
        c.TrackRewardedVideo(25);
        c.TrackEvent("Custom", EventParams{{"k", "v"}});
        c.TrackAdView4LTV("ironSource", "Banner", "Main", "SMART");
    }
};

// Each line of the service table: its controller class's name, empty for none.
struct ServiceLine {
    AnalyticsProviders provider;
    std::string_view controller;
};
// Turns one table line into one array element with its trailing comma. #Controller makes text of
// the name as the table spells it, and string_view compares characters, not addresses; the
// spelling NoController becomes an empty name. The value argument is not used.
#define SERVICE_LINE(member, value, Controller) \
    ServiceLine{AnalyticsProviders::member, std::string_view(#Controller) == "NoController" ? "" : #Controller},
// Expanding the service table itself keeps the test in step: a service added there is checked here
// without an edit.
constexpr ServiceLine kServiceLines[] = {KORVO_ANALYTICS_PROVIDERS(SERVICE_LINE)};
#undef SERVICE_LINE

// The catalog adds and finds the class its table line names, which reports that service.
TEST_F(ProviderControllersTest, TheCatalogAddsTheControllerEachTableLineNames) {
    for (const ServiceLine& line : kServiceLines) {
        const std::string name(Korvo::EnumMemberName(line.provider));
        Engine::Object& object = world.CreateObject(name);
        EXPECT_EQ(Korvo::HasControllerFor(line.provider), !line.controller.empty()) << name;
        // Null means that the service has no controller. The FindController check after it covers
        // both cases, as a missing controller must also be found as null.
        Korvo::BaseAnalyticsController* added = Korvo::AddController(object, line.provider);
        EXPECT_EQ(Korvo::FindController(object, line.provider), added) << name;
        if (line.controller.empty()) {
            EXPECT_EQ(added, nullptr) << name;
        } else {
            ASSERT_NE(added, nullptr) << name;
            EXPECT_EQ(added->ClassName(), line.controller);
            EXPECT_EQ(added->provider(), line.provider);
        }
        // Destroy takes effect with the frame, which clears one service's object away before the
        // next is built.
        world.Destroy(object);
        Frame();
    }
}

// A shipped service without a controller would be configured and silently never created.
TEST_F(ProviderControllersTest, TheShippedRecordListsOnlyServicesWithAController) {
    // Reads the record from the default resource roots and not the fixture's settings, which list
    // services chosen for these tests.
    const auto shipped = Korvo::LoadKorvoSettings(Engine::Resources(Engine::Resources::DefaultRoots()));
    ASSERT_TRUE(shipped) << shipped.error;
    for (const AnalyticsProviders provider : shipped.settings->analyticsProviders)
        EXPECT_TRUE(Korvo::HasControllerFor(provider)) << Korvo::EnumMemberName(provider);
}

TEST_F(ProviderControllersTest, SingularWithoutAnalyticsConsentLimitsSharingAndUsesAFreshGuid) {
    auto& singular = Place<Korvo::SingularAnalyticsController>();
    Frame();  // starts: Init
    // Four calls, against five with consent: without a consent entry there is no TrackingOptIn.
    // The assertion also guards the indexing below.
    ASSERT_EQ(attribution.calls.size(), 4u);
    EXPECT_EQ(attribution.calls[0], "Configure tileloop_key_0001a");
    // The secret is checked through its own field because the recorded Configure call shows the
    // key alone. The last check makes sure that the secret does not reach the log either.
    EXPECT_EQ(attribution.apiSecret, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(attribution.calls[1], "SetLimitDataSharing true");
    EXPECT_TRUE(std::regex_match(attribution.calls[2].substr(std::string("SetCustomUserId ").size()), kGuid));
    EXPECT_EQ(attribution.calls[3], "Initialize");
    EXPECT_TRUE(singular.IsInitialized());
    Engine::Object* sdk = analyticsObject->FindChild("SingularSDKObject");
    ASSERT_NE(sdk, nullptr);
    EXPECT_TRUE(sdk->activeSelf());
    EXPECT_FALSE(log.ContainsPart(analytics().SingularAPISecret));
}

TEST_F(ProviderControllersTest, SingularWithConsentOptsInAndUsesTheStoredUserId) {
    // Both entries must be there before Init: consent turns the sharing limit off and adds
    // TrackingOptIn, and the stored id replaces the generated one.
    consent.states["Analiticas"] = ConsentState::Yes;
    prefs.SetString(Korvo::kSingularUserIdKey, "player-7");
    auto& singular = Place<Korvo::SingularAnalyticsController>();
    singular.Init();  // a second Init adds a second client object
    singular.Init();
    // Nothing stops a repeated Init: the same five calls appear twice. With a stored id no part is
    // random, so the whole list can be compared.
    EXPECT_EQ(attribution.calls,
              (Strings{"Configure tileloop_key_0001a", "SetLimitDataSharing false", "TrackingOptIn",
                       "SetCustomUserId player-7", "Initialize", "Configure tileloop_key_0001a",
                       "SetLimitDataSharing false", "TrackingOptIn", "SetCustomUserId player-7", "Initialize"}));
    int sdkObjects = 0;
    for (const Engine::Object* child : analyticsObject->children()) sdkObjects += child->name() == "SingularSDKObject";
    EXPECT_EQ(sdkObjects, 2);
}

TEST_F(ProviderControllersTest, SingularEvents) {
    auto& singular = Place<Korvo::SingularAnalyticsController>();
    // Init has not run, so the list holds the events alone. Thirteen operations give twelve
    // entries because the ad view is logged as not implemented and not sent.
    EveryEvent(singular);
    EXPECT_EQ(attribution.calls, (Strings{
                                     "Event Show [{\"screenName\":\"Level Select\"}]",
                                     "Event Login_Facebook",
                                     "Event Invitation_SocialNetwork",
                                     "Event Share_SocialNetwork",
                                     "Event Level_Completed [{\"currentLevel\":12}]",
                                     "Event Moves_Added",
                                     "Event Coins_Added [{\"origin\":\"Rate\",\"coins\":10}]",
                                     "Event Rated [{\"origin\":\"Rate\"}]",
                                     "Event Rate_Popup",
                                     "Event Ads_Interstitial_100",
                                     "Event Ads_Rewarded_25",
                                     "Event Custom [{\"k\":\"v\"}]",
                                 }));
    EXPECT_TRUE(log.Contains("[Korvo] TrackAdView4LTV not implemented in SingularAnalyticsController"));
    // An empty parameter set still sends an empty object, [{}], unlike an operation without
    // parameters such as TrackMovesAdded, which sends the bare name.
    singular.TrackEvent("Empty", EventParams{});
    EXPECT_EQ(attribution.calls.back(), "Event Empty [{}]");
}

TEST_F(ProviderControllersTest, FacebookInitialisesOnceAndLogsTheLaunch) {
    // Holding back the client's completion makes the time between Init and its answer visible:
    // ActivateApp goes out after CompleteInit and not before.
    appEvents.completeInitAtOnce = false;
    auto& facebook = Place<Korvo::FacebookAnalyticsController>();
    Frame();
    EXPECT_EQ(appEvents.calls, Strings{"Init"});
    EXPECT_TRUE(log.Contains("Initialize Facebook from Analytics"));
    EXPECT_FALSE(facebook.IsInitialized());  // the client's own state
    appEvents.CompleteInit();
    EXPECT_TRUE(facebook.IsInitialized());
    facebook.Init();  // already initialised: only the launch event
    EXPECT_EQ(appEvents.calls, (Strings{"Init", "ActivateApp", "ActivateApp"}));
}

TEST_F(ProviderControllersTest, FacebookEvents) {
    auto& facebook = Place<Korvo::FacebookAnalyticsController>();
    // The number after the event name is 1 except for the invitation, which carries its count of
    // 3. Singular's invitation event leaves that count out.
    EveryEvent(facebook);
    EXPECT_EQ(appEvents.calls, (Strings{
                                   "LogAppEvent Show 1.000000 {\"screenName\":\"Level Select\"}",
                                   "LogAppEvent Login 1.000000",
                                   "LogAppEvent Friends_Invited 3.000000",
                                   "LogAppEvent Share 1.000000",
                                   "LogAppEvent fb_mobile_level_achieved 1.000000 {\"fb_level\":12}",
                                   "LogAppEvent Moves_Added 1.000000",
                                   "LogAppEvent Coins_Added 1.000000 {\"origin\":\"Rate\",\"coins\":10}",
                                   "LogAppEvent fb_mobile_rate 1.000000 {\"origin\":\"Rate\"}",
                                   "LogAppEvent Rate_Popup 1.000000",
                                   "LogAppEvent Ads_Interstitial_100 1.000000",
                                   "LogAppEvent Ads_Rewarded_25 1.000000",
                                   "LogAppEvent Custom 1.000000 {\"k\":\"v\"}",
                               }));
    EXPECT_TRUE(log.Contains("[Korvo] TrackAdView4LTV not implemented in FacebookAnalyticsController"));
}

TEST_F(ProviderControllersTest, IronsourceInitInOrderWithTheConsentItselfAsTheRestrictedFlag) {
    for (const bool yes : {false, true}) {
        // The recorder is emptied so that the indices below start at 0 again in the second pass.
        activity.calls.clear();
        consent.states["Analiticas"] = yes ? ConsentState::Yes : ConsentState::No;
        auto& ironsource = Place<Korvo::IronsourceAnalyticsController>();
        ironsource.Init();
        ASSERT_EQ(activity.calls.size(), 4u);
        EXPECT_EQ(activity.calls[0], std::string("SetPrivacyRestriction ") + (yes ? "true" : "false") + " GDPR");
        EXPECT_TRUE(std::regex_match(activity.calls[1].substr(std::string("SetAppUserId ").size()), kGuid));
        EXPECT_EQ(activity.calls[2], "SetAppResources Coins Unknown Unknown");
        EXPECT_EQ(activity.calls[3], "Initialize 1a2b3c");
        EXPECT_TRUE(ironsource.IsInitialized());
        // Removing the controller at once keeps the second pass from running with two on the same
        // object.
        world.DestroyImmediate(ironsource);
    }
}

TEST_F(ProviderControllersTest, IronsourceForwardsImpressionsWhileItLives) {
    auto& ironsource = Place<Korvo::IronsourceAnalyticsController>();
    ironsource.Init();
    ironsource.Init();  // one more pair of subscriptions
    // Init does not check for earlier subscriptions, so two calls leave two entries in this list.
    EXPECT_EQ(impressions.succeeded.size(), 2u);
    activity.calls.clear();
    impressions.Deliver({.allData = "{\"revenue\":0.02}"});
    // Two Inits with a pair of subscriptions each make 2 x 2 = 4 updates for one delivered
    // impression.
    EXPECT_EQ(activity.calls, Strings(4, "ImpressionDataUpdate IRONSOURCE {\"revenue\":0.02}"));
    world.DestroyImmediate(ironsource);  // removed (consent withdrawn): its subscriptions go quiet
    impressions.Deliver({.allData = "{\"revenue\":0.03}"});
    EXPECT_EQ(activity.calls.size(), 4u);
}

TEST_F(ProviderControllersTest, IronsourceEvents) {
    auto& ironsource = Place<Korvo::IronsourceAnalyticsController>();
    EveryEvent(ironsource);
    ironsource.TrackScreen("ScreenName");
    // Ironsource sends values without their keys, in order, between bars: origin Rate and coins 10
    // become |Rate|10|. An empty set adds nothing to the name.
    ironsource.TrackEvent("Coins_Added", EventParams{{"origin", "Rate"}, {"coins", 10}});
    ironsource.TrackEvent("Nothing", EventParams{});
    EXPECT_EQ(activity.calls, (Strings{
                                  "SendCustomActivity Show_Level_Select",
                                  "SendCustomActivity Login_Facebook",
                                  "SendCustomActivity Invitation_SocialNetwork",
                                  "SendCustomActivity Share_SocialNetwork",
                                  "UpdateUserProgress level_12 complete 0 1",
                                  "SendCustomActivity Moves_Added",
                                  "UpdateResource Coins gained 0 consumed 10 Unknown Unknown balance 0",
                                  "SendCustomActivity Rated",
                                  "SendCustomActivity Rate_Shown",
                                  "SendCustomActivity Interstitial_100",
                                  "SendCustomActivity Video_Reward_25",
                                  "SendCustomActivity Custom |v|",
                                  "SendCustomActivity Show_ScreenName",
                                  "SendCustomActivity Coins_Added |Rate|10|",
                                  "SendCustomActivity Nothing",
                              }));
    EXPECT_TRUE(log.Contains("[Korvo] TrackAdView4LTV not implemented in IronsourceAnalyticsController"));
}

TEST_F(ProviderControllersTest, KochavaLogsEveryForwardedEventExceptLevelsAndAdViewsAndSendsNothing) {
    auto& kochava = Place<Korvo::KochavaAnalyticsController>();
    Frame();
    EXPECT_FALSE(kochava.IsInitialized());
    EveryEvent(kochava);
    // The eleven other operations end in the controller's TrackEvent, which logs this line once
    // per call.
    EXPECT_EQ(log.Count("[Korvo] TrackEvent not implemented in KochavaAnalyticsController"), 11);  // 13 less 2
    EXPECT_FALSE(log.ContainsPart("TrackAdView4LTV not implemented"));
    EXPECT_TRUE(attribution.calls.empty() && appEvents.calls.empty() && activity.calls.empty());
}

TEST_F(ProviderControllersTest, TenjinSendsNothingAndLogsOnlyAdViews) {
    auto& tenjin = Place<Korvo::TenjinAnalyticsController>();
    Frame();
    EXPECT_FALSE(tenjin.IsInitialized());
    // Discards what the start wrote, so the single line counted below comes from the ad view, and
    // TenjinConnect is shown to log nothing.
    log.Clear();
    EveryEvent(tenjin);
    tenjin.TenjinConnect();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("[Korvo] TrackAdView4LTV not implemented in TenjinAnalyticsController"));
}

TEST_F(ProviderControllersTest, SingularAndIronsourceReportDifferentGuidsWithoutAStoredId) {
    Place<Korvo::SingularAnalyticsController>().Init();
    Place<Korvo::IronsourceAnalyticsController>().Init();
    // Index 2 holds as long as no consent is set; TrackingOptIn would move the id to 3.
    const std::string singularId = attribution.calls[2].substr(std::string("SetCustomUserId ").size());
    const std::string ironsourceId = activity.calls[1].substr(std::string("SetAppUserId ").size());
    EXPECT_TRUE(std::regex_match(singularId, kGuid));
    EXPECT_TRUE(std::regex_match(ironsourceId, kGuid));
    // Each of the two controllers makes its own id when none is stored, so the ids cannot be used
    // to match users between the services.
    EXPECT_NE(singularId, ironsourceId);
    EXPECT_FALSE(prefs.HasKey(Korvo::kSingularUserIdKey));  // never stored
}

TEST_F(ProviderControllersTest, WithoutItsClientAControllerStaysUninitialisedAndSendsNothing) {
    // A copy of the current services with one client removed; the others stay available.
    Engine::Services bare = Engine::Services::Current();
    bare.attribution = nullptr;
    // The scope puts bare in force until the test ends, so the controller must be placed and used
    // after it.
    Engine::ServicesScope scope(bare);
    auto& singular = Place<Korvo::SingularAnalyticsController>();
    singular.Init();
    singular.TrackMovesAdded();
    EXPECT_FALSE(singular.IsInitialized());
    // Without a client, Init creates no client object, and the tracking call before this returns
    // without an error.
    EXPECT_EQ(analyticsObject->FindChild("SingularSDKObject"), nullptr);
    EXPECT_TRUE(attribution.calls.empty());
}

}  // namespace
