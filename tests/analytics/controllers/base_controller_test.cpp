// [BaseAnalyticsController] Default operations and their composed names, the not-implemented lines, Order
// and the configured-provider check.
#include "analytics/controllers/BaseAnalyticsController.h"

#include <gtest/gtest.h>

#include "analytics/controllers/PlaceholderControllers.h"
#include "analytics/controllers/SingularAnalyticsController.h"
#include "framework/core/MessageManager.h"
#include "support/AnalyticsFixture.h"

namespace {

using Korvo::AnalyticsManager;
using Korvo::AnalyticsProviders;
using Strings = std::vector<std::string>;

class BaseControllerTest : public Testing::AnalyticsFixture {};

// The recorder handles nothing but TrackEvent, so the typed defaults must turn each event into a
// name. "Main Menu" becomes "Show_Main_Menu", while the level, moves and coins events have fixed
// names without their values.
TEST_F(BaseControllerTest, AControllerWithOnlyTrackEventReceivesComposedNames) {
    auto& a = analytics();
    a.homeScreen = a.invite = a.login = a.share = a.rate = a.movesAdded = a.coinsAdded = true;
    a.levelsToTrack = {7};
    a.numberOfRewardedToTrack = {50};
    // One below the tracked threshold: the video posted further down raises the count from 49 to
    // 50, which is listed and gives "Video_Reward_50".
    prefs.SetInt(AnalyticsManager::kRewardedKey, 49);
    AddRecorder({}, /*overrideTyped=*/false);
    StartManager();
    auto& bus = Korvo::MessageManager::main();

    bus.PostNotification(AnalyticsManager::TrackScreenMessageID, nullptr,
                         Korvo::ParamMap{{"screenName", std::string("Main Menu")}});
    bus.PostNotification(AnalyticsManager::TrackInviteMessageID);
    bus.PostNotification(AnalyticsManager::TrackLoginMessageID, nullptr,
                         Korvo::ParamMap{{"socialNetwork", std::string("Game Center")}});
    // A number in place of the network's name counts as absent, so the event is plain "Share". The
    // invite above has no data at all and gets the default "SocialNetwork" instead.
    bus.PostNotification(AnalyticsManager::TrackShareMessageID, nullptr, Korvo::ParamMap{{"socialNetwork", 3}});
    bus.PostNotification(AnalyticsManager::TrackLevelProgressionMessageID, nullptr, Korvo::ParamMap{{"level", 7}});
    bus.PostNotification(AnalyticsManager::TrackMovesAddedMessageID);
    bus.PostNotification(AnalyticsManager::TrackObtainedCoinsMessageID, nullptr,
                         Korvo::ParamMap{{"origin", std::string("Shop")}, {"coins", 5}});
    bus.PostNotification(AnalyticsManager::TrackRateMessageID);
    // Called directly because the manager does not observe the message for this event.
    AnalyticsManager::TrackShowRatePopup("Menu");
    bus.PostNotification(AnalyticsManager::TrackRewardedVideoMessageID);
    Frame();

    EXPECT_EQ(shared, (Strings{"TrackEvent Show_Main_Menu", "TrackEvent Invitation_SocialNetwork",
                               "TrackEvent Login_Game_Center", "TrackEvent Share", "TrackEvent Level_Completed",
                               "TrackEvent Moves_Added", "TrackEvent Coins_Added", "TrackEvent Rated",
                               "TrackEvent Rate_Shown", "TrackEvent Video_Reward_50"}));
}

TEST_F(BaseControllerTest, NotImplementedLinesNameTheConcreteClass) {
    settings.analyticsProviders = {AnalyticsProviders::Kochava};
    AddManager();
    auto& firebase = analyticsObject->AddComponent<Korvo::FirebaseAnalyticsController>();
    // The default for interstitials goes through TrackEvent, so the logged line names TrackEvent.
    // An ad view has no such fallback and is logged under its own name.
    firebase.TrackInterstitial(100);
    firebase.TrackAdView4LTV("ironSource", "Banner", "Main", "SMART");
    EXPECT_TRUE(log.Contains("[Korvo] TrackEvent not implemented in FirebaseAnalyticsController"));
    EXPECT_TRUE(log.Contains("[Korvo] TrackAdView4LTV not implemented in FirebaseAnalyticsController"));
    EXPECT_THROW(firebase.Init(), Korvo::NotImplementedError);
}

// Order is the zero-based position in the provider list, or -1 for a provider that is not in it.
TEST_F(BaseControllerTest, OrderIsThePositionAmongTheConfiguredProviders) {
    settings.analyticsProviders = {AnalyticsProviders::Singular, AnalyticsProviders::Facebook};
    AddManager();
    auto& singular = analyticsObject->AddComponent<Korvo::SingularAnalyticsController>();
    auto& tenjin = analyticsObject->AddComponent<Korvo::TenjinAnalyticsController>();
    Engine::Object& child = world.CreateObject("Child", analyticsObject);  // settings found from an ancestor
    // The variable is called facebook but holds the Firebase controller. That is why it gives -1
    // although Facebook is configured, and 2 once Firebase is added as the third entry.
    auto& facebook = child.AddComponent<Korvo::FirebaseAnalyticsController>();
    EXPECT_EQ(singular.Order(), 0);
    EXPECT_EQ(facebook.Order(), -1);  // Firebase is not configured
    EXPECT_EQ(tenjin.Order(), -1);

    settings.analyticsProviders.push_back(AnalyticsProviders::Firebase);  // read at each use
    EXPECT_EQ(facebook.Order(), 2);

    tenjin.Init();  // not configured: the analytics object is switched off
    EXPECT_FALSE(analyticsObject->activeSelf());
}

// ComposedName is static and needs no fixture. It joins the parts with one underscore and then
// replaces spaces one by one without trimming: "  a-b " gives the joining underscore plus two for
// the leading spaces, then "a-b" with its hyphen kept, then one for the trailing space.
TEST(ComposedNameTest, SpacesBecomeUnderscoresAndAnAbsentPartLeavesTheBase) {
    using Korvo::BaseAnalyticsController;
    EXPECT_EQ(BaseAnalyticsController::ComposedName("Show", "Level Select"), "Show_Level_Select");
    EXPECT_EQ(BaseAnalyticsController::ComposedName("Login", "Facebook"), "Login_Facebook");
    EXPECT_EQ(BaseAnalyticsController::ComposedName("Show", "  a-b "), "Show___a-b_");
    EXPECT_EQ(BaseAnalyticsController::ComposedName("Show", std::nullopt), "Show");
}

}  // namespace
