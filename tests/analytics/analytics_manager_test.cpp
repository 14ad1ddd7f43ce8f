// [AnalyticsManager] Tracking messages and their payloads, gates read at call time, the fan-out, creation,
// start and destruction rules, the pause flush, ad views, cross promotion and screen views.
#include "analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticBehaviour.h"
#include "framework/core/MessageManager.h"
#include "support/AnalyticsFixture.h"

namespace {

using Korvo::AnalyticsManager;
using Korvo::MessageManager;
using Korvo::ParamMap;
using Strings = std::vector<std::string>;

// Adds two helpers to the shared analytics fixture. Tests that don't call OpenEveryGate run with
// the switches as the fixture leaves them, or set the one they need themselves.
class AnalyticsManagerTest : public Testing::AnalyticsFixture {
  protected:
    // Leaving data out posts the message with no data at all, which is not the same as an empty
    // map: a level message without data is ignored, while one with an empty map is read as level
    // 0.
    void Post(std::string_view id, std::optional<ParamMap> data = std::nullopt) {
        MessageManager::main().PostNotification(id, nullptr, std::move(data));
    }
    // Sets the boolean switches but leaves levelsToTrack alone, so a test about levels still has
    // to fill that list. Cross promotion, TrackBase and ad clicks need none of these switches.
    void OpenEveryGate() {
        auto& a = analytics();
        a.homeScreen = a.login = a.share = a.invite = a.rate = a.movesAdded = a.coinsAdded = true;
        a.trackAdView4LTV = true;
    }
};

// One posted message with the calls and the warning it must lead to. The rows run with the boolean
// switches open, so an empty expected list means that the payload, the level list or a missing
// observer stopped the message.
struct PayloadCase {
    const char* name;
    std::string_view id;
    // std::nullopt is a message without data and {} is data without keys; the rows test both
    // because the handlers can treat them differently.
    std::optional<ParamMap> data;
    // Copied into levelsToTrack. An empty list ends level tracking before the payload is looked
    // at: the text level "x" then gives neither a call nor a warning.
    std::vector<int> levels;
    Strings expected;     // what the first of two recorders received; the second receives the same
    const char* warning;  // expected warning line, or nullptr for none
};

class PayloadTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<PayloadCase> {};

// Two tagged recorders write into one shared list, so a skipped controller, a repeated call and a
// wrong order all make the comparison fail.
TEST_P(PayloadTest, EachControllerReceivesTheValuesOnce) {
    const PayloadCase& c = GetParam();
    OpenEveryGate();
    analytics().levelsToTrack = c.levels;
    AddRecorder("first");
    AddRecorder("second");
    StartManager();

    Post(c.id, c.data);

    // Builds the full list from the row: "TrackRate Rate" becomes "first: TrackRate Rate" and then
    // "second: TrackRate Rate". The loop groups lines by recorder while the manager goes event by
    // event, so the two orders agree as long as a row expects at most one line.
    Strings expected;
    for (const char* tag : {"first", "second"})
        for (const std::string& line : c.expected) expected.push_back(std::string(tag) + ": " + line);
    EXPECT_EQ(shared, expected);
    // Counts all warnings in the log, not just the expected text. A bad payload must therefore
    // warn once per message and not once per controller, and a good one must not warn.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), c.warning ? 1u : 0u);
    if (c.warning) {
        EXPECT_TRUE(log.Contains(c.warning));
    }
}

// Logged when the level is present but is not a number. The value then counts as 0 and still has
// to pass the list: the text "12" gives level 0 with {0, 12} and no call with {12}, though both
// warn. A missing key also gives 0, but without this warning.
const char* const kLevelWarning = "AnalyticsManager.TrackLevelProgression: Incorrect level format";
// Logged when the count is missing or is text; the event still goes out with 0 coins. A missing or
// non-text origin is handled differently: the message is dropped without a warning.
const char* const kCoinsWarning = "AnalyticsManager.TrackObtainedCoins: Incorrect obtained coins format";

// The rows pair a missing key with a value of the wrong type, since the results differ by message.
// A screen message without its key reports the default "ScreenName", but one holding the number 5
// reports an absent name. An invite with both types wrong falls back to 1 and "SocialNetwork". The
// last two rows post ids that the manager does not observe; those events go out through the static
// methods instead. The names become test name suffixes, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Messages, PayloadTest,
    ::testing::Values(
        PayloadCase{"ScreenWithoutData",
                    AnalyticsManager::TrackScreenMessageID,
                    std::nullopt,
                    {},
                    {"TrackScreen ScreenName"},
                    nullptr},
        PayloadCase{"ScreenWithoutKey",
                    AnalyticsManager::TrackScreenMessageID,
                    ParamMap{},
                    {},
                    {"TrackScreen ScreenName"},
                    nullptr},
        PayloadCase{"ScreenNotText",
                    AnalyticsManager::TrackScreenMessageID,
                    ParamMap{{"screenName", 5}},
                    {},
                    {"TrackScreen <absent>"},
                    nullptr},
        PayloadCase{"Screen",
                    AnalyticsManager::TrackScreenMessageID,
                    ParamMap{{"screenName", std::string("Main")}},
                    {},
                    {"TrackScreen Main"},
                    nullptr},
        PayloadCase{"KeysAreCaseSensitive",
                    AnalyticsManager::TrackScreenMessageID,
                    ParamMap{{"ScreenName", std::string("Main")}},
                    {},
                    {"TrackScreen ScreenName"},
                    nullptr},
        PayloadCase{
            "LoginDefault", AnalyticsManager::TrackLoginMessageID, std::nullopt, {}, {"TrackLogin Facebook"}, nullptr},
        PayloadCase{"ShareDefault",
                    AnalyticsManager::TrackShareMessageID,
                    std::nullopt,
                    {},
                    {"TrackShare SocialNetwork"},
                    nullptr},
        PayloadCase{"RateDefault", AnalyticsManager::TrackRateMessageID, std::nullopt, {}, {"TrackRate Rate"}, nullptr},
        PayloadCase{"InviteWrongTypes",
                    AnalyticsManager::TrackInviteMessageID,
                    ParamMap{{"socialNetwork", 7}, {"amount", std::string("3")}},
                    {},
                    {"TrackInvite 1 SocialNetwork"},
                    nullptr},
        PayloadCase{"Invite",
                    AnalyticsManager::TrackInviteMessageID,
                    ParamMap{{"socialNetwork", std::string("Mail")}, {"amount", 3}},
                    {},
                    {"TrackInvite 3 Mail"},
                    nullptr},
        PayloadCase{"LevelListedTwice",
                    AnalyticsManager::TrackLevelProgressionMessageID,
                    ParamMap{{"level", 12}},
                    {12, 12},
                    {"TrackLevelProgression 12"},
                    nullptr},
        PayloadCase{"LevelNotListed",
                    AnalyticsManager::TrackLevelProgressionMessageID,
                    ParamMap{{"level", 11}},
                    {12},
                    {},
                    nullptr},
        PayloadCase{"LevelAsTextIsZero",
                    AnalyticsManager::TrackLevelProgressionMessageID,
                    ParamMap{{"level", std::string("12")}},
                    {0, 12},
                    {"TrackLevelProgression 0"},
                    kLevelWarning},
        PayloadCase{"LevelAsTextZeroNotListed",
                    AnalyticsManager::TrackLevelProgressionMessageID,
                    ParamMap{{"level", std::string("12")}},
                    {12},
                    {},
                    kLevelWarning},
        PayloadCase{"LevelKeyMissingIsZero",
                    AnalyticsManager::TrackLevelProgressionMessageID,
                    ParamMap{},
                    {0},
                    {"TrackLevelProgression 0"},
                    nullptr},
        PayloadCase{"LevelWithoutDataIgnored",
                    AnalyticsManager::TrackLevelProgressionMessageID,
                    std::nullopt,
                    {0},
                    {},
                    nullptr},
        PayloadCase{"LevelWithoutListIgnored",
                    AnalyticsManager::TrackLevelProgressionMessageID,
                    ParamMap{{"level", std::string("x")}},
                    {},
                    {},
                    nullptr},
        PayloadCase{"CoinsWithoutCount",
                    AnalyticsManager::TrackObtainedCoinsMessageID,
                    ParamMap{{"origin", std::string("Shop")}},
                    {},
                    {"TrackObtainedCoins Shop 0"},
                    kCoinsWarning},
        PayloadCase{"CoinsCountAsText",
                    AnalyticsManager::TrackObtainedCoinsMessageID,
                    ParamMap{{"origin", std::string("Shop")}, {"coins", std::string("9")}},
                    {},
                    {"TrackObtainedCoins Shop 0"},
                    kCoinsWarning},
        PayloadCase{"Coins",
                    AnalyticsManager::TrackObtainedCoinsMessageID,
                    ParamMap{{"origin", std::string("Shop")}, {"coins", 10L}},
                    {},
                    {"TrackObtainedCoins Shop 10"},
                    nullptr},
        PayloadCase{"CoinsWithoutOrigin",
                    AnalyticsManager::TrackObtainedCoinsMessageID,
                    ParamMap{{"coins", 10}},
                    {},
                    {},
                    nullptr},
        PayloadCase{"CoinsOriginNotText",
                    AnalyticsManager::TrackObtainedCoinsMessageID,
                    ParamMap{{"origin", 1}, {"coins", 10}},
                    {},
                    {},
                    nullptr},
        PayloadCase{"CoinsWithoutData", AnalyticsManager::TrackObtainedCoinsMessageID, std::nullopt, {}, {}, nullptr},
        PayloadCase{
            "MovesAdded", AnalyticsManager::TrackMovesAddedMessageID, std::nullopt, {}, {"TrackMovesAdded"}, nullptr},
        PayloadCase{"AdView",
                    AnalyticsManager::TrackAdView4LTVMessageID,
                    ParamMap{{"networkName", std::string("ironSource")},
                             {"adType", std::string("Banner")},
                             {"placement", std::string("Main")},
                             {"size", std::string("SMART")}},
                    {},
                    {"TrackAdView4LTV ironSource Banner Main SMART"},
                    nullptr},
        PayloadCase{"TrackBaseNotObserved", AnalyticsManager::TrackBaseMessageID, ParamMap{{"x", 1}}, {}, {}, nullptr},
        PayloadCase{
            "ShowRatePopupNotObserved", AnalyticsManager::TrackShowRatePopupMessageID, std::nullopt, {}, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// One entry point together with the setting that guards it. The test runs call twice, once with
// the gate shut and once with it open.
struct GateCase {
    const char* name;
    // Opens the gate for true and shuts it for false. For levels, shut means a list that holds 5
    // but not the tracked 4, so the check depends on the level being listed and not on the list
    // being empty.
    std::function<void(Korvo::AnalyticsSettings&, bool)> set;
    std::function<void()> call;
    // The single line expected after both calls. It has no tag because the recorder is added
    // without one.
    const char* expected;
};

class GateTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<GateCase> {};

// Guards against settings being copied when the manager starts: the switch changes while the
// manager is running and must take effect at the next call.
TEST_P(GateTest, TheSwitchIsReadAtEachCall) {
    const GateCase& c = GetParam();
    auto& recorder = AddRecorder();
    StartManager();
    // Shuts the gate explicitly, so that the row does not depend on the value the fixture starts
    // with.
    c.set(analytics(), false);
    c.call();
    // The streamed number is the recorder's own call count, shown on failure to tell what reached
    // it.
    EXPECT_TRUE(shared.empty()) << recorder.calls.size();
    c.set(analytics(), true);  // no restart
    c.call();
    // Exactly one line after two calls: the call made while the gate was shut is dropped, not kept
    // and sent once it opens.
    EXPECT_EQ(shared, Strings{c.expected});
}

// Most rows call the static methods directly, which shows that the gate sits behind them and not
// just in the message handlers. The rate popup has no switch of its own and follows rate. The ad
// view row passes no size, which must arrive as absent and not as an empty text.
INSTANTIATE_TEST_SUITE_P(
    EntryPoints, GateTest,
    ::testing::Values(
        GateCase{"ScreenMessage", [](auto& a, bool on) { a.homeScreen = on; },
                 [] { MessageManager::main().PostNotification(AnalyticsManager::TrackScreenMessageID); },
                 "TrackScreen ScreenName"},
        GateCase{"Login", [](auto& a, bool on) { a.login = on; }, [] { AnalyticsManager::TrackLogin("Mail"); },
                 "TrackLogin Mail"},
        GateCase{"Share", [](auto& a, bool on) { a.share = on; }, [] { AnalyticsManager::TrackShare("Mail"); },
                 "TrackShare Mail"},
        GateCase{"Invite", [](auto& a, bool on) { a.invite = on; }, [] { AnalyticsManager::TrackInvite(2, "Mail"); },
                 "TrackInvite 2 Mail"},
        GateCase{"Level", [](auto& a, bool on) { a.levelsToTrack = on ? std::vector<int>{4} : std::vector<int>{5}; },
                 [] { AnalyticsManager::TrackLevelProgression(4); }, "TrackLevelProgression 4"},
        GateCase{"Moves", [](auto& a, bool on) { a.movesAdded = on; }, [] { AnalyticsManager::TrackMovesAdded(); },
                 "TrackMovesAdded"},
        GateCase{"Coins", [](auto& a, bool on) { a.coinsAdded = on; },
                 [] { AnalyticsManager::TrackObtainedCoins("Shop", 3); }, "TrackObtainedCoins Shop 3"},
        GateCase{"Rate", [](auto& a, bool on) { a.rate = on; }, [] { AnalyticsManager::TrackRate("Menu"); },
                 "TrackRate Menu"},
        GateCase{"RatePopupSharesTheRateSwitch", [](auto& a, bool on) { a.rate = on; },
                 [] { AnalyticsManager::TrackShowRatePopup("Menu"); }, "TrackShowRatePopup Menu"},
        GateCase{"AdView", [](auto& a, bool on) { a.trackAdView4LTV = on; },
                 [] { AnalyticsManager::TrackAdView4LTV("ironSource", "Interstitial", "Win", std::nullopt); },
                 "TrackAdView4LTV ironSource Interstitial Win <absent>"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fan-out does not catch what a controller throws. The exception passes through the manager
// and the message bus to whoever posted, and controllers later in the order miss the event.
TEST_F(AnalyticsManagerTest, AFailingControllerEndsTheFanOutAndReachesThePoster) {
    OpenEveryGate();
    // A failing recorder notes the call before it throws, which is why its line is in the expected
    // list.
    AddRecorder("first").fail = true;
    AddRecorder("second");
    StartManager();
    EXPECT_THROW(Post(AnalyticsManager::TrackMovesAddedMessageID), std::runtime_error);
    EXPECT_EQ(shared, Strings{"first: TrackMovesAdded"});
}

// Registration is idempotent and its order decides the order of calls. Without the duplicate
// check, the first recorder would report the same event twice here.
TEST_F(AnalyticsManagerTest, ControllersRegisterOnceInCreationOrder) {
    OpenEveryGate();
    auto& first = AddRecorder("first");
    AddRecorder("second");
    StartManager();
    manager->RegisterAnalyticsController(first);  // already in: no second entry
    AnalyticsManager::TrackMovesAdded();
    EXPECT_EQ(shared, (Strings{"first: TrackMovesAdded", "second: TrackMovesAdded"}));

    world.DestroyImmediate(first);  // gone by other means: skipped, not called
    AnalyticsManager::TrackMovesAdded();
    EXPECT_EQ(shared.back(), "second: TrackMovesAdded");
    // The destroyed recorder is gone from the list as well, which shrinks from two entries to one.
    EXPECT_EQ(manager->controllers().size(), 1u);
}

// The instance that is already there wins. The newcomer removes its whole game object and not just
// its component, so nothing else should be placed on an object that may carry a second manager.
TEST_F(AnalyticsManagerTest, ASecondManagerRemovesItsOwnObject) {
    OpenEveryGate();
    AddRecorder();
    AnalyticsManager& first = StartManager();
    Engine::Object& other = world.CreateObject("Analytics2");  // a second analytics object
    auto& second = other.AddComponent<AnalyticsManager>();
    // This manager is added by hand and not through StartManager, so it has to be given its
    // settings before the frame in which it would run.
    second.settings = &settings;
    // The second object is gone after this frame, so the references other and second must not be
    // used below.
    Frame();
    EXPECT_EQ(AnalyticsManager::Instance(), &first);
    EXPECT_EQ(world.Find("Analytics2"), nullptr);
    Post(AnalyticsManager::TrackMovesAddedMessageID);
    // A single line shows that the duplicate left no second handler behind that would forward the
    // message again.
    EXPECT_EQ(shared, Strings{"TrackMovesAdded"});
}

// Observing needs the module switched on and at least one provider, where a named Kochava
// configuration counts even if the provider list is empty. A module that is off is a normal choice
// and logs nothing; a module that is on without a provider is reported as an error.
TEST_F(AnalyticsManagerTest, StartStopsQuietlyWhenTheModuleIsOffAndWithAnErrorWithoutProviders) {
    struct Case {
        bool module;
        std::vector<Korvo::AnalyticsProviders> providers;
        bool kochava;
        bool observes;
        // How many times the missing provider line must appear in this pass.
        int errors;
    };
    for (const Case& c :
         {Case{false, {Korvo::AnalyticsProviders::Firebase}, false, false, 0}, Case{true, {}, false, false, 1},
          Case{true, {}, true, true, 0}, Case{true, {Korvo::AnalyticsProviders::Firebase}, false, true, 0}}) {
        // The log outlives a pass, so without clearing it the error from the second case would be
        // counted again in the third and fourth.
        log.Clear();
        settings.LoadAnalyticsModule = c.module;
        settings.analyticsProviders = c.providers;
        settings.KochavaConfigurationTemplate.name = c.kochava ? "KochavaConfiguration" : "";
        AnalyticsManager& started = StartManager();
        EXPECT_EQ(MessageManager::main().ObserverCount(AnalyticsManager::TrackScreenMessageID), c.observes ? 1u : 0u);
        EXPECT_EQ(log.Count("No Analytics Providers selected on Settings file!"), c.errors);
        EXPECT_EQ(AnalyticsManager::Instance(), &started);  // stays the instance either way
        // The manager has to go before the next pass: while it is the instance, a newly started
        // one would remove its own object instead of starting.
        world.DestroyImmediate(started);
        // The fixture's pointer would otherwise still refer to the destroyed manager.
        manager = nullptr;
        // Holds for the idle cases too: destroying a manager that never subscribed leaves the
        // count at 0.
        EXPECT_EQ(MessageManager::main().ObserverCount(AnalyticsManager::TrackScreenMessageID), 0u);
    }
}

// The settings are present but their analytics part is not. The static methods are called directly
// because they work without a subscription and so have to cope with the missing record themselves.
TEST_F(AnalyticsManagerTest, AMissingAnalyticsSubRecordLeavesTheModuleIdle) {
    settings.analyticsSettings.reset();
    AddRecorder();
    StartManager();
    EXPECT_TRUE(log.ContainsPart("has no analyticsSettings"));
    AnalyticsManager::TrackMovesAdded();
    AnalyticsManager::TrackInterstitial();
    Frame();
    EXPECT_TRUE(shared.empty());
}

// All gates are open and a recorder exists, so the silence can come from nothing but the missing
// manager. TrackCrossPromo is included because it has no gate that could hide a failure.
TEST_F(AnalyticsManagerTest, EntryPointsDoNothingWithoutAManager) {
    OpenEveryGate();
    world.CreateObject("Loose").AddComponent<Testing::RecordingController>(&shared);
    AnalyticsManager::TrackMovesAdded();
    AnalyticsManager::TrackCrossPromo(AnalyticsManager::CrossPromoEvent::Shown, std::nullopt);
    AnalyticsManager::TrackAdView4LTV("a", "b", "c", "d");
    EXPECT_TRUE(shared.empty());
}

// The bus is shared by the whole process, so an observer left behind would carry over into later
// tests and would refer to a destroyed manager.
TEST_F(AnalyticsManagerTest, DestructionUnsubscribesEveryMessage) {
    // A baseline of 0 makes sure that the 1 below comes from this manager.
    EXPECT_EQ(MessageManager::main().ObserverCount(AnalyticsManager::TrackRewardedVideoMessageID), 0u);
    StartManager();
    EXPECT_EQ(MessageManager::main().ObserverCount(AnalyticsManager::TrackRewardedVideoMessageID), 1u);
    // No frame runs between this and the checks, so the subscriptions must be gone as soon as the
    // call returns.
    world.DestroyImmediate(*manager);
    for (std::string_view id :
         {AnalyticsManager::TrackScreenMessageID, AnalyticsManager::TrackLevelProgressionMessageID,
          AnalyticsManager::TrackRewardedVideoMessageID})
        EXPECT_EQ(MessageManager::main().ObserverCount(id), 0u) << id;
    // With the instance cleared, the static methods do nothing and a later manager can take the
    // place.
    EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
}

// Counters kept in the preferences would be lost if the system ended the app in the background, so
// both pausing and quitting must write them to disk.
TEST_F(AnalyticsManagerTest, PauseAndQuitFlushTheFileBackedStore) {
    StartManager();
    for (const bool quit : {false, true}) {
        // Deleting the file first proves that the one found below was written in this pass;
        // otherwise the file from the pause pass would satisfy the quit pass.
        std::filesystem::remove(prefs.path());
        prefs.SetInt("Analyticas_Dravel_Interstitials", 4);
        if (quit)
            world.SendApplicationQuit();
        else
            world.SendApplicationPause(true);
        EXPECT_TRUE(std::filesystem::exists(prefs.path())) << quit;
    }
}

// The "base" recorder does not override the typed methods, so an ad view reaches the default
// operation, which logs a line instead of recording a call. With the switch off, neither that line
// nor the count of controllers may appear.
TEST_F(AnalyticsManagerTest, AdViewsLogTheFanOutOnlyWhenSwitchedOn) {
    AddRecorder("typed");
    AddRecorder("base", false);
    StartManager();
    AnalyticsManager::TrackAdView4LTV("ironSource", "Banner", "Main", "SMART");
    EXPECT_FALSE(log.ContainsPart("controllers for analytics"));
    EXPECT_TRUE(shared.empty());
    EXPECT_FALSE(log.ContainsPart("TrackAdView4LTV not implemented"));

    analytics().trackAdView4LTV = true;
    AnalyticsManager::TrackAdView4LTV("ironSource", "Banner", "Main", "SMART");
    // The count is of the controllers called, not of those that handle the event: "base" is one of
    // the 2 although it adds nothing to the shared list.
    EXPECT_TRUE(log.Contains("[Korvo] Calling 2 controllers for analytics."));
    EXPECT_EQ(shared, Strings{"typed: TrackAdView4LTV ironSource Banner Main SMART"});
    EXPECT_TRUE(log.Contains("[Korvo] TrackAdView4LTV not implemented in RecordingController"));
}

// No switch is opened here and the events still arrive. Without a bundle the controllers get an
// empty map, shown as {}, and not an absent one. Both recorders get the first event before either
// gets the second.
TEST_F(AnalyticsManagerTest, CrossPromotionHasNoGateAndSendsOneMapToAll) {
    AddRecorder("first");
    AddRecorder("second");
    StartManager();
    AnalyticsManager::TrackCrossPromo(AnalyticsManager::CrossPromoEvent::Shown, std::nullopt);
    AnalyticsManager::TrackCrossPromo(AnalyticsManager::CrossPromoEvent::Downloaded, "com.korvo.other");
    EXPECT_EQ(shared, (Strings{"first: TrackEvent CrossPromo_Shown {}", "second: TrackEvent CrossPromo_Shown {}",
                               "first: TrackEvent CrossPromo_Downloaded {\"bundle\":\"com.korvo.other\"}",
                               "second: TrackEvent CrossPromo_Downloaded {\"bundle\":\"com.korvo.other\"}"}));
}

// The parameters keep the order in which they were given, "b" before "a", and are not sorted. An
// absent map stays absent: "Bare" is recorded without the {} that cross promotion sends.
TEST_F(AnalyticsManagerTest, TrackBaseForwardsItsMapWithoutAGate) {
    AddRecorder();
    StartManager();
    AnalyticsManager::TrackBase("Custom", Korvo::EventParams{{"b", 1}, {"a", "x"}});
    AnalyticsManager::TrackBase("Bare", std::nullopt);
    EXPECT_EQ(shared, (Strings{"TrackEvent Custom {\"b\":1,\"a\":\"x\"}", "TrackEvent Bare"}));
}

// An ad network's click callback reaches every controller as one "ad_click" event.
TEST_F(AnalyticsManagerTest, AnAdClickIsOneEventWithItsNetworkTypeAndPlacement) {
    AddRecorder();
    StartManager();
    Post(AnalyticsManager::TrackAdClickMessageID, ParamMap{{"networkName", std::string("ironSource")},
                                                           {"adType", std::string("Interstitial")},
                                                           {"placement", std::string("WinZone")}});
    // The network name is missing and the placement is a number. Both are left out of the event,
    // with no default and no warning line in their place, and the remaining type is still sent.
    Post(AnalyticsManager::TrackAdClickMessageID, ParamMap{{"adType", std::string("Banner")}, {"placement", 3}});
    EXPECT_EQ(shared, (Strings{"TrackEvent ad_click {\"networkName\":\"ironSource\",\"adType\":\"Interstitial\","
                               "\"placement\":\"WinZone\"}",
                               "TrackEvent ad_click {\"adType\":\"Banner\"}"}));
}

// The report is tied to the component's start, which waits until its object is active, and not to
// the object being shown.
TEST_F(AnalyticsManagerTest, AScreenReportsItsViewWhenItStarts) {
    analytics().homeScreen = true;
    AddRecorder();
    StartManager();
    Engine::Object& screen = world.CreateObject("GW_SELECT_LEVEL");
    // Switched off before the component is added, so that the start cannot run ahead of the first
    // check.
    screen.SetActive(false);
    screen.AddComponent<Korvo::AnalyticBehaviour>().screenName = "Level Select";
    Frame();
    EXPECT_TRUE(shared.empty());  // not shown yet
    screen.SetActive(true);
    Frames(2);
    // Hiding and showing the screen again must not add a second line, since a component starts
    // once in its life.
    screen.SetActive(false);
    screen.SetActive(true);
    Frame();
    EXPECT_EQ(shared, Strings{"TrackScreen Level Select"});  // once per screen object
}

}  // namespace
