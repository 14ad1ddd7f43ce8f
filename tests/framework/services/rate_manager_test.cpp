// [RateManager] Launch counting, the launch and play-time rules, the rated flag, development timings,
// the review flow, the app's own dialog and the stored play time.
#include "framework/services/RateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/popups/RateDialogTemplate.h"
#include "framework/services/StoreReview.h"
#include "framework/startup/LogoSceneManager.h"
#include "platform/app/Application.h"
#include "platform/assets/TemplateCatalog.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/world/World.h"
#include "support/RecordingStoreReviewService.h"
#include "support/SwapService.h"
#include "support/TempDir.h"

namespace {

using Korvo::RateManager;
using Korvo::RateSettings;
using Strings = std::vector<std::string>;

// Play times in the preferences and the steps given to the world are in seconds, while the
// settings count in minutes; this factor converts between them.
constexpr float kMinute = 60.0f;

// Each test gets its own folder, preferences, application and recording review service, so nothing
// carries over between tests. Within one test the preferences outlive every world, which is how
// several launches in a row see each other's launch count, play time and rated flag.
class RateManagerTest : public ::testing::Test {
  protected:
    // The services start as a copy of the current ones and only the four set here are replaced.
    // The scope has to be in place before a world is built, because the manager under test works
    // with these services from its first step.
    RateManagerTest() {
        Engine::Log::SetConsole(false);
        app.SetDevelopmentBuildForTests(false);  // the test binary may be a development build
        templates.Register(std::string(Korvo::kRateDialogTemplateName), Korvo::BuildRateDialogTemplate);
        app.SetUrlOpenerForTests([this](const std::string& url) { events.push_back("open " + url); });
        Engine::Services services = Engine::Services::Current();
        services.application = &app;
        services.korvoPrefs = prefs.get();
        services.templates = &templates;
        services.storeReview = &review;
        scope.emplace(services);
        Korvo::MessageManager::main().AddObserver(RateManager::kTrackRateMessage, Observer("TrackRate"));
        Korvo::MessageManager::main().AddObserver(RateManager::kTrackShowRatePopupMessage,
                                                  Observer("TrackShowRatePopup"));
    }
    // The world goes first, while the scope still supplies the services its components were
    // started with; only then is the scope taken down. The observers hold this fixture's pointer,
    // so they must be removed before it dies.
    ~RateManagerTest() override {
        Korvo::MessageManager::main().RemoveObserver(RateManager::kTrackRateMessage, Observer("TrackRate"));
        Korvo::MessageManager::main().RemoveObserver(RateManager::kTrackShowRatePopupMessage,
                                                     Observer("TrackShowRatePopup"));
        world.reset();
        scope.reset();
        Engine::Log::SetConsole(true);
    }

    // Both registering and removing build a fresh observer through here. The callbacks cannot be
    // compared, so a removal has to be recognised by the owner and name, and both calls must pass
    // the same name.
    Korvo::MessageObserver Observer(const char* name) {
        return Korvo::MessageObserver(this, name, [this, name](const Korvo::Message&) { events.emplace_back(name); });
    }

    // One run of the app: a fresh world with the start-up controller, the dispatcher and the rate manager,
    // stepped once so the manager has started.
    RateManager& Launch(const RateSettings& rate = {}, bool loadRateManager = true) {
        // Destroying the old world before building the next keeps two rate managers from being
        // alive at once. A reference returned by an earlier launch dangles from here on.
        world.reset();
        world = std::make_unique<Engine::World>();
        auto record = std::make_shared<Korvo::KorvoSettings>();
        record->LoadRateManager = loadRateManager;
        record->encryptedPreferences = false;
        record->androidIcon.name = "title";
        record->rateSettings = rate;
        Engine::Object& startup = world->CreateObject(std::string(Korvo::LogoSceneManager::kObjectName));
        // Components added under an inactive parent do not wake yet, so the settings record is
        // already set when activation below starts the controller, the dispatcher and the manager.
        startup.SetActive(false);  // configure before it wakes
        startup.AddComponent<Korvo::LogoSceneManager>().settings_Dravel = record;
        world->CreateObject("Dispatcher", &startup).AddComponent<Korvo::Dispatcher>();
        world->CreateObject("RateManager", &startup).AddComponent<RateManager>();
        startup.SetActive(true);
        Frame();
        // Dereferenced without a check: the instance has to exist even when the settings switch
        // the manager off, and the idle test relies on that.
        return *RateManager::Instance();
    }
    // The whole time passes in a single step, so two minutes of play are one update with a large
    // delta and not thousands of small ones.
    void Frame(float seconds = 1.0f / 60) { world->Step(seconds); }
    // Quits the current run after `seconds` of play, as the app runner does.
    void QuitAfter(float seconds) {
        // The step comes first so that its time is already counted when the quit message makes the
        // manager store the play time.
        Frame(seconds);
        world->SendApplicationQuit();
    }
    // Sees the review flow only; the app's own dialog leaves no call here and shows up in the
    // events instead. Calls pile up across launches, so a test that launches again after a prompt
    // clears them first.
    bool Prompted() const { return !review.calls.empty(); }
    // Gives null while the dialog is not in the world. The tests click the result directly, so a
    // frame must have passed since the prompt for the popup to exist.
    Engine::Button* DialogButton(const char* name) const {
        Engine::Object* found = world->Find(name);
        return found ? found->GetComponent<Engine::Button>() : nullptr;
    }

    // Declared before the application and the preferences that use its path, so it is destroyed
    // after them.
    TestSupport::TempDir dir;
    Engine::LogCapture log;
    Engine::Application app{dir.path()};
    std::unique_ptr<Engine::FileBackedPrefs> prefs = std::make_unique<Engine::FileBackedPrefs>(dir / "KorvoPrefs.json");
    Engine::TemplateCatalog templates;
    Testing::RecordingStoreReviewService review;
    std::optional<Engine::ServicesScope> scope;
    std::unique_ptr<Engine::World> world;
    // One shared list for opened addresses, tracking messages and callback answers, so a
    // comparison checks their order as well as their presence.
    Strings events;
};

// The launch rule is on by default and has to be switched off here. Prompting at startup stays on,
// so a launch whose window is already open prompts by itself.
RateSettings PlayTimeOnly() {
    RateSettings rate;
    rate.useFirstTrigger = true;
    rate.useNumLaunches = false;
    return rate;
}

TEST_F(RateManagerTest, DefaultsPromptFromTheTenthLaunchThroughTheReviewFlow) {
    // The default limit is 10 and the count goes up before it is compared: launches 1 to 9 stay
    // below it, the tenth reaches it.
    for (int launch = 1; launch <= 9; ++launch) {
        Launch();
        EXPECT_FALSE(Prompted()) << "launch " << launch;
    }
    EXPECT_EQ(prefs->GetInt("KORVO_numAppLaunch"), 9);
    Launch();
    EXPECT_TRUE(log.Contains("Korvo.RateManager App Launch : 10"));
    EXPECT_EQ(review.calls, (Strings{"RequestReviewFlow"}));  // the launch waits for the answer
    Frame();
    EXPECT_EQ(review.calls, (Strings{"RequestReviewFlow", "LaunchReviewFlow review-info market://details?id="}));
    // The review flow leaves no mark: the next launch asks again.
    review.calls.clear();
    Launch();
    Frame();
    EXPECT_EQ(review.calls.size(), 2u);
    EXPECT_EQ(prefs->GetInt("RateManager::rated"), 0);
}

// Switched off means more than not prompting: the object deactivates itself and the launch is not
// even counted, so the key never appears in the preferences.
TEST_F(RateManagerTest, SwitchedOffInTheSettingsTheManagerStaysIdle) {
    RateManager& manager = Launch({}, false);
    EXPECT_FALSE(manager.object().activeSelf());
    EXPECT_FALSE(prefs->HasKey("KORVO_numAppLaunch"));
    EXPECT_FALSE(RateManager::TryToShowRate());
}

// No launch happens here, so there is no instance. The callbacks must not be called at all, not
// even with false.
TEST_F(RateManagerTest, WithoutAManagerTheStaticEntryPointsDoNothing) {
    EXPECT_FALSE(RateManager::TryToShowRate([](bool) { FAIL(); }));
    RateManager::ButtonRateAction([](bool) { FAIL(); });
    EXPECT_TRUE(events.empty());
}

struct BothRulesCase {
    const char* name;
    int storedLaunches;     // before this launch
    float playedMinutes;    // stored play time of earlier runs
    float showTimeMinutes;  // stored window
    bool prompted;
    float showTimeAfter;  // minutes
};

class BothRulesTest : public RateManagerTest, public ::testing::WithParamInterface<BothRulesCase> {};

// The stored values are written before the launch, which then adds one to the count: 9 stored
// becomes the tenth launch. The tolerance of 0.01 minutes, or 0.6 seconds, absorbs the frame
// played during the launch.
TEST_P(BothRulesTest, NeedLaunchCountAndOpenWindowAndConsumeAnOpenWindow) {
    const BothRulesCase& c = GetParam();
    prefs->SetInt("KORVO_numAppLaunch", c.storedLaunches);
    prefs->SetFloat("RateManager::gameTime", c.playedMinutes * kMinute);
    prefs->SetFloat("RateManager::showTime", c.showTimeMinutes * kMinute);
    RateSettings rate;
    rate.useFirstTrigger = true;
    RateManager& manager = Launch(rate);
    EXPECT_EQ(Prompted(), c.prompted);
    EXPECT_NEAR(manager._showTime / kMinute, c.showTimeAfter, 0.01f);
}

// With the 20 minute interval, 95 played minutes against a window at 90 prompt and move the window
// to 95 + 20 = 115. At 80 minutes it is still closed and stays at 90. At 600 it moves to 620;
// adding the interval to the old 90 would give 110, leaving the window open at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, BothRulesTest,
    ::testing::Values(BothRulesCase{"BothDue", 9, 95, 90, true, 115},
                      // The open window is moved on by the interval even though the launch count is short.
                      BothRulesCase{"WindowOpenLaunchesShort", 3, 95, 90, false, 115},
                      BothRulesCase{"LaunchesReachedWindowClosed", 20, 80, 90, false, 90},
                      // A long history: the next window lies one interval past the play time, not behind it.
                      BothRulesCase{"WindowFarBehindThePlayTime", 20, 600, 90, true, 620}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RateManagerTest, PlayTimeRuleOpensAfterTheFirstTriggerAndThenEveryInterval) {
    RateManager& first = Launch(PlayTimeOnly());
    // Nothing is stored yet, so the window starts at the first trigger of 90 minutes.
    EXPECT_FLOAT_EQ(first._showTime, 90 * kMinute);
    EXPECT_FALSE(Prompted());
    QuitAfter(89 * kMinute);
    EXPECT_NEAR(prefs->GetFloat("RateManager::gameTime"), 89 * kMinute, 1.0f);
    EXPECT_FLOAT_EQ(prefs->GetFloat("RateManager::showTime"), 90 * kMinute);

    RateManager& second = Launch(PlayTimeOnly());
    EXPECT_FALSE(Prompted());
    // The 89 minutes of the first run plus these two make 91, past the window at 90. The next
    // window is then 91 + 20 = 111, so a second attempt straight away is refused.
    Frame(2 * kMinute);
    EXPECT_TRUE(RateManager::TryToShowRate());
    EXPECT_NEAR(second._showTime, (91 + 20) * kMinute, 1.0f);
    EXPECT_FALSE(RateManager::TryToShowRate());  // the window is used up
}

TEST_F(RateManagerTest, DevelopmentBuildUsesFiveMinutesForBothTimesAndIgnoresTheRatedFlag) {
    app.SetDevelopmentBuildForTests(true);
    prefs->SetInt("RateManager::rated", 1);
    RateManager& manager = Launch(PlayTimeOnly());
    EXPECT_FLOAT_EQ(manager._showTime, 5 * kMinute);
    Frame(5 * kMinute);
    EXPECT_TRUE(RateManager::TryToShowRate());
    EXPECT_NEAR(manager._showTime, 10 * kMinute, 1.0f);

    app.SetDevelopmentBuildForTests(false);
    // Play time is now about 11 minutes and the window stands at 10, so it is open again. Only the
    // rated flag can cause the refusal, and the same manager obeys it as soon as the build counts
    // as a release.
    Frame(6 * kMinute);
    EXPECT_FALSE(RateManager::TryToShowRate());  // release: rated means never again
}

// One launch is enough to satisfy the launch rule, and with the startup prompt off the tests open
// the dialog themselves and can pass a callback.
RateSettings AppDialog() {
    RateSettings rate;
    rate.isAmazonStore = true;  // with the Android API level below 21: the app's own dialog
    rate.afterNumLaunches = 1;
    rate.rateDialog.name = "RateDialog";
    rate.launchAtStartup = false;
    return rate;
}

// The callback answers false although the player chose to rate, and it runs before the flag is
// stored, hence "stored 0". Opening the store and the tracking message follow in that order.
TEST_F(RateManagerTest, RateButtonReportsFalseThenStoresOpensTheStoreAndTracks) {
    RateManager& manager = Launch(AppDialog());
    ASSERT_TRUE(RateManager::TryToShowRate([this](bool rated) {
        events.push_back(std::string("callback ") + (rated ? "true" : "false") + " stored " +
                         std::to_string(prefs->GetInt("RateManager::rated")));
    }));
    EXPECT_EQ(events, Strings{"TrackShowRatePopup"});
    EXPECT_TRUE(review.calls.empty());
    Frame();  // the popup opens
    const Engine::Image* icon = world->Find("GameIcon")->GetComponent<Engine::Image>();
    EXPECT_EQ(icon->sprite.name(), "title");
    EXPECT_TRUE(icon->preserveAspect);

    events.clear();
    DialogButton("RateButton")->Click();
    EXPECT_EQ(events,
              (Strings{"callback false stored 0", "open https://www.amazon.com/gp/mas/dl/android?p=", "TrackRate"}));
    EXPECT_TRUE(manager.rated);
    EXPECT_EQ(prefs->GetInt("RateManager::rated"), 1);
    // A second preferences object reads the file from disk, so a value held only in memory would
    // not pass.
    EXPECT_EQ(Engine::FileBackedPrefs(dir / "KorvoPrefs.json").GetInt("RateManager::rated"), 1);  // flushed
    Frame();
    EXPECT_FALSE(manager.dialog);
    EXPECT_EQ(world->Find("RateButton"), nullptr);
    EXPECT_FALSE(RateManager::TryToShowRate());
}

// Where the store has no review flow (the desktop installs none), the prompt is the app's own dialog and
// nothing opens until the player taps RATE.
TEST_F(RateManagerTest, WithoutAReviewFlowTheOwnDialogOpensAndTheAddressOnlyAfterRate) {
    // The inner scope hides the fixture's review service for this test alone. The Amazon switch is
    // turned off below, so the missing service is the only reason left for the app's own dialog.
    Engine::Services services = Engine::Services::Current();
    services.storeReview = nullptr;
    const Engine::ServicesScope noReviewFlow(services);
    RateSettings rate = AppDialog();
    rate.isAmazonStore = false;
    rate.rateGooglePlayURL = "market://details?id=com.korvo.tileloop";
    Launch(rate);
    ASSERT_TRUE(RateManager::TryToShowRate());
    Frame();
    EXPECT_NE(world->Find("RateButton"), nullptr);
    EXPECT_EQ(events, Strings{"TrackShowRatePopup"});  // no address opened
    events.clear();
    DialogButton("RateButton")->Click();
    EXPECT_EQ(events, (Strings{"open market://details?id=com.korvo.tileloop", "TrackRate"}));
    // The inner scope ends with this function, before the fixture's destructor runs. Dropping the
    // world here lets its components go while the services they were started with are still
    // current.
    world.reset();
}

TEST_F(RateManagerTest, CloseButtonReportsFalseAndLeavesNoRating) {
    RateManager& manager = Launch(AppDialog());
    std::optional<bool> answer;
    RateManager::TryToShowRate([&](bool rated) { answer = rated; });
    Frame();
    DialogButton("CloseButton")->Click();
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(manager.rated);
    // Closing writes no key at all, not a zero, and sends no rate message, so a later launch may
    // ask again.
    EXPECT_FALSE(prefs->HasKey("RateManager::rated"));
    EXPECT_EQ(events, Strings{"TrackShowRatePopup"});
    Frame();
    EXPECT_EQ(world->Find("GameIcon"), nullptr);
}

// The direct path shows no dialog and needs no frame: the store opens, the flag is stored and the
// callback gets true, unlike the dialog's RATE button, which reports false.
TEST_F(RateManagerTest, ButtonRateActionRatesAndAnswersTrue) {
    Launch(AppDialog());
    std::optional<bool> answer;
    RateManager::ButtonRateAction([&](bool rated) { answer = rated; });
    EXPECT_EQ(answer, true);
    EXPECT_EQ(events, (Strings{"open https://www.amazon.com/gp/mas/dl/android?p=", "TrackRate"}));
    EXPECT_EQ(prefs->GetInt("RateManager::rated"), 1);
}

// A failed request must stop before the flow is launched, so the request stays the only call. In
// the second half the request succeeds and the launch fails, which takes one more frame to come
// back.
TEST_F(RateManagerTest, ReviewServiceErrorsAreLoggedAndEndTheAttempt) {
    RateSettings rate;
    rate.afterNumLaunches = 1;
    review.requestError = "NoNetwork";
    Launch(rate);
    Frame();
    EXPECT_TRUE(log.Contains("Korvo:> RateManager Error NoNetwork"));
    EXPECT_EQ(review.calls, Strings{"RequestReviewFlow"});

    review.calls.clear();
    review.requestError.clear();
    review.launchError = "PlayStoreNotFound";
    Launch(rate);
    Frame();
    Frame();
    EXPECT_TRUE(log.Contains("Korvo:> RateManager Error PlayStoreNotFound"));
    EXPECT_FALSE(RateManager::Instance()->_playReviewInfo);
}

// Pausing saves what is already in the preferences, such as the launch count, but the three
// minutes of this run are stored only on quitting. The file is read through a second object to
// prove the flush.
TEST_F(RateManagerTest, PauseFlushesWithoutAddingPlayTime) {
    Launch(PlayTimeOnly());
    Frame(3 * kMinute);
    world->SendApplicationPause(true);
    const Engine::FileBackedPrefs reread(dir / "KorvoPrefs.json");
    EXPECT_EQ(reread.GetInt("KORVO_numAppLaunch"), 1);
    EXPECT_FALSE(reread.HasKey("RateManager::gameTime"));
}

// Runs without the fixture and replaces only the application service. A refused address returns
// false and never reaches the opener, so the list holds the market address alone.
TEST(StoreReviewTest, OpensTheAddressAndReportsTheVersionCode) {
    TestSupport::TempDir dir;
    Engine::Application app(dir.path());
    const Engine::ServicesScope scope(Testing::WithService(&Engine::Services::application, &app));
    std::vector<std::string> opened;
    app.SetUrlOpenerForTests([&](const std::string& url) { opened.push_back(url); });
    EXPECT_TRUE(Korvo::StoreReview::AskForReview("market://details?id=tileloop"));
    EXPECT_FALSE(Korvo::StoreReview::AskForReview("file:///etc/passwd"));  // refused scheme
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=tileloop"});
    EXPECT_EQ(Korvo::StoreReview::GetBuildNumber(), app.versionCode());
}

}  // namespace
