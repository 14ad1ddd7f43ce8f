// [AdvertisementManager] Pacing, registration, selection under the three mediation types, the result
// handler's messages, the development rewarded simulation, cross-promotion, banners and the request messages.
#include "ads/AdvertisementManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "support/AdTestFixture.h"

namespace {

using Korvo::AdResult;
using Korvo::AdvertisementManager;
using Korvo::InterstitialKind;
using Korvo::MessageManager;
using Testing::FakeAdapter;

// Most tests register FakeAdapter objects by hand, drive their stored callbacks and read the
// outcome from the bus, the log and results. Requests go through the manager's static functions,
// as game code would call them.
class AdvertisementManagerTest : public Testing::AdFixture {
  protected:
    // The base fixture is complete before the initialiser list runs, so AddManager can be used
    // there. The frame then lets the manager start before the test body runs.
    AdvertisementManagerTest() : manager(AddManager()) {
        settings.interstitialMinSeconds = 0;  // the level pacing alone, but where the time cap is tested
        Frame();
    }

    // Interstitial results as the caller's callback saw them.
    Korvo::InterstitialCallback Collect() {
        // The callback appends to a fixture member, so one copy may be stored by an adapter and
        // still record Shown and Closed at different times.
        return [this](AdResult result) { results.push_back(result); };
    }
    // The position in the latest "from provider" line.
    int ServedBy() const {
        // The show call returns just a bool, so the adapter that served is read from the log. The
        // search runs backwards to find the newest line: "... from provider 2" gives 2. The
        // fallback's line does not start with this prefix, and -1 means no listed adapter has
        // served.
        const std::string prefix = "KORVO: Interstitial from provider ";
        const auto lines = InfoLines();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->rfind(prefix, 0) == 0) return std::stoi(it->substr(prefix.size()));
        return -1;
    }

    AdvertisementManager& manager;
    std::vector<AdResult> results;
};

// Pacing

TEST(AdPacingTest, PrimeNumbersAndEverythingBelowFourCountAsPrime) {
    // Values below 4, negative ones included, count as prime, so the primes rule also refuses the
    // first three levels. 7919 is a true large prime.
    for (int n : {-7, 0, 1, 2, 3, 5, 7, 11, 13, 97, 7919}) EXPECT_TRUE(AdvertisementManager::IsPrimeNumber(n)) << n;
    // The squares 9, 25 and 49 catch a divisor loop that stops just short of the square root. 7917
    // is 3 * 7 * 13 * 29, close to the prime 7919.
    for (int n : {4, 6, 8, 9, 10, 12, 25, 49, 7917, 1 << 30}) EXPECT_FALSE(AdvertisementManager::IsPrimeNumber(n)) << n;
}

TEST_F(AdvertisementManagerTest, PrimesRuleRefusesPrimeLevelsWhateverFromLevel) {
    // The threshold is far above the levels used, so if the primes rule looked at it, levels 4 to
    // 49 would be refused.
    settings.fromLevel = 100;
    for (int level : {1, 2, 3, 5, 7, 11, 97}) EXPECT_FALSE(AdvertisementManager::WillShowInterstitial(level)) << level;
    for (int level : {4, 6, 9, 25, 49}) EXPECT_TRUE(AdvertisementManager::WillShowInterstitial(level)) << level;
    // A request with a real level must leave the stored counter alone, not even creating its key.
    EXPECT_FALSE(prefs.HasKey(AdvertisementManager::kLevelsKey));
}

TEST_F(AdvertisementManagerTest, ThresholdRuleComparesTheLevelWithFromLevel) {
    manager.usePrimesSelector = false;
    struct Case {
        int fromLevel, level;
        bool passes;
    };
    // The bound is inclusive: with fromLevel 5, level 4 is refused and level 5 passes. Levels 5, 7
    // and 2 are prime and pass, so the primes rule is out of play.
    for (const Case c : {Case{5, 4, false}, Case{5, 5, true}, Case{5, 7, true}, Case{0, 1, true}, Case{0, 2, true}}) {
        settings.fromLevel = c.fromLevel;
        EXPECT_EQ(AdvertisementManager::WillShowInterstitial(c.level), c.passes) << c.fromLevel << " " << c.level;
    }
}

TEST_F(AdvertisementManagerTest, CounterRuleCountsRequestsWithoutALevelAcrossRestarts) {
    settings.fromLevel = 3;
    // Level 0 means "no level given", and the stored count is compared instead. It is raised
    // before the comparison: with fromLevel 3, the counts 1 and 2 are refused and 3, 4 and 5 pass.
    // Counts 3 and 5 are prime, so the primes rule does not apply here.
    const std::vector<bool> expected{false, false, true, true, true};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(AdvertisementManager::WillShowInterstitial(0), expected[i]) << i;
        EXPECT_EQ(prefs.GetInt(AdvertisementManager::kLevelsKey), static_cast<int>(i) + 1);
    }
    // Disabled interstitials are refused before anything is counted, so the counter stays at 5.
    settings.enableInterstitial = false;
    EXPECT_FALSE(AdvertisementManager::WillShowInterstitial(0));
    EXPECT_FALSE(AdvertisementManager::WillShowInterstitial(4));
    EXPECT_EQ(prefs.GetInt(AdvertisementManager::kLevelsKey), 5);

    // The counter reaches the file on pause, through the dispatcher.
    manager.OnApplicationPause(true);
    // A second prefs object reads the file from disk, which proves the value was written and not
    // merely held in memory.
    Engine::FileBackedPrefs reread(dir / "KorvoPrefs.json");
    EXPECT_EQ(reread.GetInt(AdvertisementManager::kLevelsKey), 5);
}

TEST_F(AdvertisementManagerTest, WithoutALiveManagerTheDecisionIsLoggedFalse) {
    // The destruction takes effect with the frame. The static functions must then cope with having
    // no instance: they return false, log, and leave the callback uncalled.
    world.Destroy(manager.object());
    Frame();
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(4, Collect(), InterstitialKind::WinZone));
    EXPECT_TRUE(log.Contains("WILL SHOW INTERSTITIAL = False"));
    EXPECT_FALSE(AdvertisementManager::ShowRewardedVideo({}));
    EXPECT_FALSE(AdvertisementManager::ShowBanner());
    EXPECT_TRUE(log.Contains("Korvo.AdvertisementManager has not been initialized."));
    EXPECT_TRUE(results.empty());
}

// Registration

TEST_F(AdvertisementManagerTest, TheTimeCapHoldsInterstitialsBackBesideThePacingButNotRewardedVideos) {
    settings.interstitialMinSeconds = 60;
    FakeAdapter a(0);
    // The fake closes each ad within its show call. An ad left open would refuse the next request
    // and hide what the time cap does.
    a.closesAtOnce = true;
    manager.RegisterAdManager(a);
    const auto showAndClose = [](int level) {
        return AdvertisementManager::ShowInterstitial(level, {}, InterstitialKind::WinZone);
    };
    // The first interstitial has no predecessor to be measured against, so the cap does not hold
    // it back.
    EXPECT_TRUE(showAndClose(4));
    Run(30);
    log.Clear();
    EXPECT_FALSE(showAndClose(6));  // paced, but 30 s after the last one
    EXPECT_TRUE(log.Contains("KORVO: interstitial held back, 30 s since the last one (interstitialMinSeconds 60)"));
    EXPECT_TRUE(log.Contains("WILL SHOW INTERSTITIAL = False"));
    EXPECT_TRUE(AdvertisementManager::ShowRewardedVideo({}));  // the player asked for it: never capped
    // 30 + 31 gives 61 seconds since the interstitial, past the 60. The rewarded video came 31
    // seconds ago, so the request for level 8 below also shows that such a video does not restart
    // the cap.
    Run(31);
    EXPECT_FALSE(showAndClose(7));  // the cap has passed, the prime rule still holds
    EXPECT_TRUE(showAndClose(8));
    settings.interstitialMinSeconds = 0;
    EXPECT_TRUE(showAndClose(9));  // off: the level pacing alone
    // Levels 4, 8 and 9 were served; the refused levels 6 and 7 did not reach the adapter.
    EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), "ShowInterstitialByKind WinZone"), 3);
}

TEST_F(AdvertisementManagerTest, RegistrationClampsThePositionAndNegativeOrdersReplaceTheFallback) {
    // The number is the wished position. The 5 is clamped to the end of the list, which is 2 after
    // a and b. Negative numbers go to the single fallback slot, where the last one registered
    // wins.
    FakeAdapter a(0), b(1), late(5), firstFallback(-1), secondFallback(-3);
    for (FakeAdapter* adapter : {&a, &b, &late, &firstFallback, &secondFallback}) manager.RegisterAdManager(*adapter);
    ASSERT_EQ(manager.adManagers().size(), 3u);
    EXPECT_EQ(manager.adManagers()[2], &late);
    EXPECT_EQ(manager.fallbackManager(), &secondFallback);

    // An occupied position is not overwritten: the newcomer is inserted and the others move back
    // by one.
    FakeAdapter front(0);
    manager.RegisterAdManager(front);
    EXPECT_EQ(manager.adManagers()[0], &front);
    EXPECT_EQ(manager.adManagers()[1], &a);
}

// Selection

TEST_F(AdvertisementManagerTest, SequentialMovesTheStartWhicheverAdapterServed) {
    manager.mediationType = AdvertisementManager::MediationType::Sequential;
    struct Case {
        bool firstReady;
        std::vector<int> served;
    };
    // The start index moves by one per request, whichever adapter served. With the first adapter
    // not ready, the starts 0, 1, 2, 0 are served by 1, 1, 2, 1. Continuing after the adapter that
    // served would give 1, 2, 1, 2 instead.
    for (const Case& c : {Case{true, {0, 1, 2, 0}}, Case{false, {1, 1, 2, 1}}}) {
        FakeAdapter a(0, c.firstReady), b(1), d(2);
        AdvertisementManager& fresh = manager;
        // Both cases share the fixture's manager, so the start index has to be put back by hand.
        fresh.nextIndexForInterstitial = 0;
        for (FakeAdapter* adapter : {&a, &b, &d}) {
            adapter->closesAtOnce = true;
            fresh.RegisterAdManager(*adapter);
        }
        for (int expected : c.served) {
            EXPECT_TRUE(AdvertisementManager::ShowInterstitial(4, {}, InterstitialKind::WinZone));
            EXPECT_EQ(ServedBy(), expected);
        }
        // The adapters are locals of this iteration and the manager keeps pointers to them, so
        // they must be taken out before they are destroyed.
        for (FakeAdapter* adapter : {&a, &b, &d}) fresh.UnregisterAdManager(*adapter);
    }
}

TEST_F(AdvertisementManagerTest, FirstServedAlwaysStartsAtTheFirstAdapterAndEachKindKeepsItsIndex) {
    FakeAdapter a(0), b(1);
    // Both close at once, so that the repeated requests below are not refused because of an open
    // ad.
    a.closesAtOnce = b.closesAtOnce = true;
    manager.RegisterAdManager(a);
    manager.RegisterAdManager(b);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(AdvertisementManager::ShowInterstitial(6, {}, InterstitialKind::LoseZone));
        EXPECT_EQ(ServedBy(), 0);
    }
    // Under the default mediation type the first ready adapter gets all three requests, and the
    // second is not touched.
    EXPECT_EQ(a.calls, std::vector<std::string>(3, "ShowInterstitialByKind LoseZone"));
    EXPECT_TRUE(b.calls.empty());
    EXPECT_FALSE(log.Contains("KORVO: NO Interstitial ready"));

    manager.mediationType = AdvertisementManager::MediationType::Random;
    // The random choice cannot be predicted, so 20 rounds check its range instead: with two
    // adapters the index must be 0 or 1.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(AdvertisementManager::ShowRewardedVideo({}));
        EXPECT_GE(manager.nextIndexForRewarded, 0);
        EXPECT_LT(manager.nextIndexForRewarded, 2);
    }
    // Interstitials and rewarded videos have separate indices; the random rewarded requests leave
    // this one as it was.
    EXPECT_EQ(manager.nextIndexForInterstitial, 0);
}

TEST_F(AdvertisementManagerTest, AShownInterstitialPausesMusicThenReportsAnalyticsAndResumesOnClose) {
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(4, Collect(), InterstitialKind::WinZone));
    // The music is paused by the request itself, before the network has reported anything.
    EXPECT_EQ(bus.ids, std::vector<std::string>{"AdvertisementManager.PauseMusic"});
    a.interstitialCallback(AdResult::Shown);
    // Closed is what sends the analytics message and then resumes the music. Shown is passed on to
    // the caller but posts nothing on the bus.
    a.interstitialCallback(AdResult::Closed);
    EXPECT_EQ(bus.ids,
              (std::vector<std::string>{"AdvertisementManager.PauseMusic", "AnalyticsManager.TrackInterstitial",
                                        "AdvertisementManager.UnpauseMusic"}));
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Shown, AdResult::Closed}));
    EXPECT_TRUE(log.Contains("KORVO: Interstitial from provider 0"));
}

TEST_F(AdvertisementManagerTest, WhileAFullScreenAdShowsAnotherRequestIsRefusedAndTheMusicStaysOff) {
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(4, Collect(), InterstitialKind::WinZone));
    a.interstitialCallback(AdResult::Shown);
    std::vector<AdResult> rewarded;
    // A replay under the interstitial, a panel button: both refused, the adapter is not asked.
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(6, Collect(), InterstitialKind::LoseZone));
    EXPECT_FALSE(AdvertisementManager::ShowRewardedVideo(
        [&rewarded](AdResult result, const std::string&, double) { rewarded.push_back(result); }));
    Frame();
    EXPECT_EQ(a.calls, std::vector<std::string>{"ShowInterstitialByKind WinZone"});
    // A refusal must not post UnpauseMusic, or the music would play under the ad that is still on
    // screen.
    EXPECT_EQ(bus.ids, std::vector<std::string>{"AdvertisementManager.PauseMusic"});
    // Shown belongs to the first request and Failed to the refused one; both used the same
    // collector.
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Shown, AdResult::Failed}));
    EXPECT_EQ(rewarded, std::vector<AdResult>{AdResult::Failed});
    EXPECT_EQ(log.Count("KORVO: a full-screen ad is on screen; the request is refused"), 2);

    // The outcome of the first ad ends the blocked state as well as the silence.
    a.interstitialCallback(AdResult::Closed);
    EXPECT_EQ(bus.ids.back(), "AdvertisementManager.UnpauseMusic");
    EXPECT_TRUE(AdvertisementManager::ShowRewardedVideo({}));  // closed: the next one may start
}

TEST_F(AdvertisementManagerTest, TheRequestCounterIsHeldAtItsBound) {
    settings.fromLevel = 3;
    // Starting one below the largest int, the first request reaches the bound and the next two
    // stay there. Counting on would overflow a signed int, and a negative count would fall below
    // fromLevel.
    prefs.SetInt(AdvertisementManager::kLevelsKey, std::numeric_limits<int>::max() - 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(AdvertisementManager::WillShowInterstitial(0)) << i;
    EXPECT_EQ(prefs.GetInt(AdvertisementManager::kLevelsKey), std::numeric_limits<int>::max());
}

TEST_F(AdvertisementManagerTest, NothingReadyResumesMusicAndReportsFailedAtOnce) {
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(4, Collect(), InterstitialKind::WinZone));
    // The pacing decision is True while the call returns false: the log line is about the level
    // rule, the return value about whether an ad started.
    EXPECT_TRUE(log.Contains("WILL SHOW INTERSTITIAL = True"));
    EXPECT_TRUE(log.Contains("KORVO: NO Interstitial ready"));
    // UnpauseMusic is sent although no PauseMusic came before it, so its receiver must accept one
    // without a pause.
    EXPECT_EQ(bus.ids, std::vector<std::string>{"AdvertisementManager.UnpauseMusic"});
    // The message is posted on the calling thread, within the request, and not handed to another
    // one.
    EXPECT_EQ(bus.threads.front(), std::this_thread::get_id());
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
}

TEST_F(AdvertisementManagerTest, TheFallbackServesWhenNoListedAdapterIsReady) {
    // The false makes the listed adapter not ready for interstitials and banners alike, and so
    // both requests below fall through to the fallback.
    FakeAdapter listed(0, false), fallback(-1);
    manager.RegisterAdManager(listed);
    manager.RegisterAdManager(fallback);
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(8, {}, InterstitialKind::OnMainMenu));
    EXPECT_TRUE(log.Contains("KORVO: Interstitial from fallback provider"));
    EXPECT_EQ(fallback.calls, std::vector<std::string>{"ShowInterstitialByKind OnMainMenu"});
    // Readiness counts the fallback too, in agreement with what a show request would do.
    EXPECT_TRUE(AdvertisementManager::IsInterstitialReady());
    EXPECT_TRUE(AdvertisementManager::ShowBanner());
    EXPECT_TRUE(log.Contains("KORVO: Banner from fallback provider "));
}

// A zone request carries no level. The caller's permission object decides in place of the level
// pacing.
TEST_F(AdvertisementManagerTest, ZoneRequestsAskThePermissionAfterTheCrossPromotion) {
    struct Permission : Korvo::IAdPermission {
        bool allow = false;
        std::vector<std::string> asked;
        bool CanShow(const std::string& zone) override {
            asked.push_back(zone);
            return allow;
        }
    } permission;
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(permission, Collect(), "Shop"));
    EXPECT_EQ(permission.asked, std::vector<std::string>{"Shop"});
    // A refusal by the permission object is silent: the caller gets false and no Failed result.
    EXPECT_TRUE(results.empty());
    permission.allow = true;
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(permission, Collect(), "Shop"));
    // The zone name is handed to the adapter unchanged through its own entry point, not mapped to
    // an interstitial kind.
    EXPECT_EQ(a.calls, std::vector<std::string>{"ShowInterstitialByZone Shop"});
}

TEST_F(AdvertisementManagerTest, TheCrossPromotionPopupTakesThePlaceOfTheInterstitial) {
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    crossPromotion.showsPopup = true;
    // The popup counts as shown, so the call returns true although no ad network was asked and the
    // music was not paused.
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(4, Collect(), InterstitialKind::WinZone));
    EXPECT_TRUE(a.calls.empty());
    EXPECT_TRUE(bus.ids.empty());
    EXPECT_TRUE(results.empty());
    // The callback is held back until the popup closes. The check is an assertion that ends the
    // test, because calling an empty std::function would throw.
    ASSERT_TRUE(crossPromotion.popupClosed);
    crossPromotion.popupClosed();
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
    EXPECT_TRUE(bus.ids.empty());
}

// Rewarded videos

TEST_F(AdvertisementManagerTest, DevelopmentBuildSimulatesARewardWhenNoVideoIsReady) {
    // No adapter is registered in this test, so what is reported as ready can only be the
    // simulation.
    application.SetDevelopmentBuildForTests(true);
    EXPECT_TRUE(AdvertisementManager::IsRewardedVideoReady());
    std::vector<std::string> seen;
    const bool shown =
        AdvertisementManager::ShowRewardedVideo([&](AdResult result, const std::string& type, double amount) {
            seen.push_back(std::string(Korvo::AdResultName(result)) + " " + type + " " + std::to_string(amount));
        });
    // The reward is granted although the call returns false, so callers must go by the callback
    // and not by the return value.
    EXPECT_FALSE(shown);
    EXPECT_TRUE(log.Contains("KORVO: Rewarded Video not shown "));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Rewarded virtual_currency 1.000000", "Closed virtual_currency 1.000000"}));
    // The simulated reward is tracked like a real one. No PauseMusic appears, since no adapter was
    // started.
    EXPECT_EQ(bus.ids,
              (std::vector<std::string>{"AnalyticsManager.TrackRewardedVideo", "AdvertisementManager.UnpauseMusic"}));

    // Outside development builds the same situation ends in a single Failed, and no reward is
    // given.
    application.SetDevelopmentBuildForTests(false);
    seen.clear();
    EXPECT_FALSE(AdvertisementManager::IsRewardedVideoReady());
    AdvertisementManager::ShowRewardedVideo(
        [&](AdResult result, const std::string&, double) { seen.emplace_back(Korvo::AdResultName(result)); });
    EXPECT_EQ(seen, std::vector<std::string>{"Failed"});
}

TEST_F(AdvertisementManagerTest, DisabledKindsAreRefusedWithoutCallingBack) {
    settings.enableRewardedVideo = false;
    settings.enableInterstitial = false;
    // The development build is chosen on purpose: the simulated reward must not get round the
    // disabled setting.
    application.SetDevelopmentBuildForTests(true);
    bool called = false;
    EXPECT_FALSE(AdvertisementManager::ShowRewardedVideo([&](AdResult, const std::string&, double) { called = true; }));
    EXPECT_FALSE(AdvertisementManager::IsRewardedVideoReady());
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(4, Collect(), InterstitialKind::WinZone));
    // A disabled kind gives false and nothing else, unlike an enabled one with no ad ready, which
    // reports Failed.
    EXPECT_FALSE(called);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(bus.ids.empty());
}

// Banners

TEST_F(AdvertisementManagerTest, BannersGoToTheFirstReadyAdapterAtTheSettingsPosition) {
    FakeAdapter a(0, false), b(1);
    manager.RegisterAdManager(a);
    manager.RegisterAdManager(b);
    settings.bannerPosition = Korvo::BannerPosition::top;
    // The first adapter is skipped because it is not ready, and the second receives the position
    // from the settings, since the call itself takes none.
    EXPECT_TRUE(AdvertisementManager::ShowBanner());
    EXPECT_EQ(b.calls, std::vector<std::string>{"ShowBanner top"});
    EXPECT_EQ(bus.ids, std::vector<std::string>{"AdvertisementManager.ShowBanner"});
    AdvertisementManager::HideBanner();
    // Hiding does not depend on readiness: the first adapter gets the call although it showed no
    // banner.
    EXPECT_EQ(a.calls, std::vector<std::string>{"HideBanner"});

    b.bannerReady = false;
    EXPECT_FALSE(AdvertisementManager::ShowBanner());
    EXPECT_TRUE(log.Contains("KORVO: Banner not shown "));
}

// The screens lay out around the tallest strip any adapter's banner covers; with banners off, none.
TEST_F(AdvertisementManagerTest, TheBannerSlotIsTheTallestAdapterStripAndNoneWithBannersOff) {
    FakeAdapter a(0), b(1);
    manager.RegisterAdManager(a);
    manager.RegisterAdManager(b);
    EXPECT_EQ(AdvertisementManager::BannerSlot().height, 0.0f);
    // The two strips lie at opposite edges. The height alone decides, 120 over 84, and the
    // winner's edge is returned with it.
    a.bannerSlot = {Engine::AdBannerPosition::Bottom, 84};
    b.bannerSlot = {Engine::AdBannerPosition::Top, 120};
    EXPECT_EQ(AdvertisementManager::BannerSlot(), b.bannerSlot);
    // Both adapters still report their strips, but the setting overrides them, so the screens get
    // their full height back.
    settings.enableBanner = false;
    EXPECT_EQ(AdvertisementManager::BannerSlot().height, 0.0f);
    EXPECT_FALSE(log.ContainsPart("Banner"));  // asked every frame: it logs nothing
}

TEST_F(AdvertisementManagerTest, HideBannerWithBannersDisabledOnlyWarns) {
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    settings.enableBanner = false;
    AdvertisementManager::HideBanner();
    EXPECT_FALSE(AdvertisementManager::ShowBanner());
    // One warning comes from HideBanner and one from ShowBanner; the adapter is reached by
    // neither.
    EXPECT_EQ(log.Count("Banner are not enabled in Advertisement"), 2);
    EXPECT_TRUE(a.calls.empty());
    EXPECT_FALSE(AdvertisementManager::IsBannerReady());
    // This height does not follow the setting: it is 80 with banners off, where BannerSlot gives
    // zero.
    EXPECT_EQ(AdvertisementManager::GetBannerHeightInPixels(), 80.0f);
}

// Request messages

TEST_F(AdvertisementManagerTest, AnInterstitialMessageWithoutDataUsesTheCounterAndKindAny) {
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    // Without data the request counts as one without a level, so the counter goes from 0 to 1 and
    // just meets this threshold.
    settings.fromLevel = 1;
    Korvo::MessageManager::main().PostNotification(AdvertisementManager::ShowInterstitialMessageID);
    EXPECT_EQ(prefs.GetInt(AdvertisementManager::kLevelsKey), 1);
    EXPECT_EQ(a.calls, std::vector<std::string>{"ShowInterstitialByKind Any"});
    // The close is also needed for the next request, which would be refused while this ad counts
    // as open.
    a.interstitialCallback(AdResult::Closed);  // no callback was given: nothing reported to the test

    Korvo::ParamMap data{{"level", 4}, {"callback", Collect()}};
    Korvo::MessageManager::main().PostNotification(AdvertisementManager::ShowInterstitialMessageID, nullptr, data);
    EXPECT_EQ(prefs.GetInt(AdvertisementManager::kLevelsKey), 1);  // a level: the primes rule, no count
    a.interstitialCallback(AdResult::Closed);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Closed});

    // The level is text here, not an int. It must be rejected with an exception that reaches the
    // sender, rather than be treated as a request without a level.
    Korvo::ParamMap wrongLevel{{"level", std::string("4")}};
    EXPECT_THROW(Korvo::MessageManager::main().PostNotification(AdvertisementManager::ShowInterstitialMessageID,
                                                                nullptr, wrongLevel),
                 std::invalid_argument);
    // The two valid messages account for both calls; the rejected one stopped before the adapter.
    EXPECT_EQ(a.calls.size(), 2u);
}

TEST_F(AdvertisementManagerTest, ARewardedMessageRequestsAVideoWithItsCallback) {
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    std::vector<AdResult> seen;
    // The type is spelled out so that the map stores a RewardedAdCallback. With auto it would
    // store the lambda's own type.
    Korvo::RewardedAdCallback callback = [&](AdResult result, const std::string&, double) { seen.push_back(result); };
    Korvo::MessageManager::main().PostNotification(AdvertisementManager::ShowRewardedMessageID, nullptr,
                                                   Korvo::ParamMap{{"callback", callback}});
    ASSERT_EQ(a.calls, std::vector<std::string>{"ShowRewardedVideo"});
    a.rewardedCallback(AdResult::Rewarded, "coins", 5.0);
    a.rewardedCallback(AdResult::Closed, "coins", 5.0);
    EXPECT_EQ(seen, (std::vector<AdResult>{AdResult::Rewarded, AdResult::Closed}));
    // Rewarded and Closed together produce one analytics message, and the music comes back once.
    EXPECT_EQ(bus.ids,
              (std::vector<std::string>{"AdvertisementManager.PauseMusic", "AnalyticsManager.TrackRewardedVideo",
                                        "AdvertisementManager.UnpauseMusic"}));
    // An inactive manager does not act on request messages, so the call count stays at one.
    manager.object().SetActive(false);
    Korvo::MessageManager::main().PostNotification(AdvertisementManager::ShowRewardedMessageID);
    EXPECT_EQ(a.calls.size(), 1u);
}

// Safety

TEST_F(AdvertisementManagerTest, TestToolsWithAnIndexOutsideTheListThrowAClearError) {
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    AdvertisementManager::ShowAdvertisementTest(0);
    AdvertisementManager::ShowConsentWindow(0);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"ShowMediationTest", "ShowConsentWindow"}));
    // With one adapter registered, -1 and 1 are the nearest positions outside the list on either
    // side.
    for (int index : {-1, 1}) {
        try {
            AdvertisementManager::ShowAdvertisementTest(index);
            // Reached only if nothing was thrown; without it the test would pass silently in that
            // case.
            ADD_FAILURE() << index;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()),
                      "ShowAdvertisementTest: no ad adapter at position " + std::to_string(index) + " (1 registered)");
        }
        EXPECT_THROW(AdvertisementManager::ShowConsentWindow(index), std::out_of_range);
    }
}

TEST_F(AdvertisementManagerTest, AnAdapterThatFailsInsideItsShowCallLeavesTheMusicOn) {
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    // The failure is reported before the adapter's show call has returned. PauseMusic therefore
    // has to be posted before that call: posted afterwards, it would follow UnpauseMusic and leave
    // the game silent.
    a.duringShow = [&] { a.interstitialCallback(AdResult::Failed); };
    // The result is still true, because an adapter accepted the request; the failure is told
    // through the callback.
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(4, Collect(), InterstitialKind::WinZone));
    EXPECT_EQ(bus.ids,
              (std::vector<std::string>{"AdvertisementManager.PauseMusic", "AdvertisementManager.UnpauseMusic"}));

    bus.ids.clear();
    // When the show call throws, the manager first resumes the music and then lets the exception
    // travel on to the caller.
    a.duringShow = [] { throw std::runtime_error("network gone"); };
    EXPECT_THROW(AdvertisementManager::ShowRewardedVideo({}), std::runtime_error);
    EXPECT_EQ(bus.ids,
              (std::vector<std::string>{"AdvertisementManager.PauseMusic", "AdvertisementManager.UnpauseMusic"}));
}

TEST_F(AdvertisementManagerTest, AnAdapterThatNeverReportsGetsTheMusicBackAfterTenSeconds) {
    FakeAdapter silent(0), showing(1);
    manager.RegisterAdManager(silent);
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(4, {}, InterstitialKind::WinZone));
    // The limit is 10 seconds. The test looks just before it, at 9.9, and then just after it, at
    // 10.1.
    Run(9.9f);
    EXPECT_EQ(bus.ids, std::vector<std::string>{"AdvertisementManager.PauseMusic"});
    Run(0.2f);
    EXPECT_EQ(bus.ids,
              (std::vector<std::string>{"AdvertisementManager.PauseMusic", "AdvertisementManager.UnpauseMusic"}));
    EXPECT_TRUE(log.Contains("KORVO: the ad network reported nothing for 10 s; music resumed"));

    // An ad that shows keeps the music off until its own outcome.
    bus.ids.clear();
    // The silent adapter stands first in the list, so it has to be made not ready for the second
    // one to be chosen.
    silent.interstitialReady = false;
    manager.RegisterAdManager(showing);
    // This request is accepted, so an ad that never reported Shown no longer blocks others once
    // the wait is over.
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(4, {}, InterstitialKind::WinZone));
    showing.interstitialCallback(AdResult::Shown);
    // Longer than the limit on purpose: after Shown the timeout must not bring the music back
    // under a running ad.
    Run(10.5f);
    EXPECT_EQ(bus.ids, std::vector<std::string>{"AdvertisementManager.PauseMusic"});
}

TEST_F(AdvertisementManagerTest, NoAdStartsWhileTheAppIsPaused) {
    FakeAdapter a(0);
    manager.RegisterAdManager(a);
    world.SendApplicationPause(true);
    // Level 4 and a ready adapter would normally give an ad, so the pause is the one reason for
    // this refusal. It is reported as Failed, not dropped silently.
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(4, Collect(), InterstitialKind::WinZone));
    EXPECT_FALSE(AdvertisementManager::ShowBanner());
    EXPECT_TRUE(a.calls.empty());
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
    world.SendApplicationPause(false);
    // The pause leaves no lasting block: the same request succeeds once the app is back.
    EXPECT_TRUE(AdvertisementManager::ShowInterstitial(4, Collect(), InterstitialKind::WinZone));
}

TEST_F(AdvertisementManagerTest, ASecondManagerDestroysItsOwnObject) {
    AddManager("Second");
    // The newcomer removes itself during its start, while the first manager stays the instance.
    Frame();
    EXPECT_EQ(world.Find("Second"), nullptr);
    EXPECT_EQ(AdvertisementManager::Instance(), &manager);
    // Two observers would answer one request message twice, so the second manager must leave none
    // behind.
    EXPECT_EQ(MessageManager::main().ObserverCount(AdvertisementManager::ShowInterstitialMessageID), 1u);
}

}  // namespace
