// [LocalAdNetwork] The desktop ad network: delayed loads and configured fill failures, full-screen house ads
// with countdown and close, the rewarded payout, the banner strip, impressions, and delivery from the frame.
#include "local/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SwapService.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::AdUnit;
using Engine::LocalAdNetwork;

// Runs the desktop ad network with short times and writes the events it reports as lines of text
// into seen, which the tests compare. An ad is loaded after Init, shown as a panel, closed by a
// button that appears after a wait, and then has to be loaded again; rewarded videos do that
// loading themselves. Calls only queue their events and a frame delivers them, so a Frame, a Run
// or a Tick stands between a call and the check of its event.
class LocalAdNetworkTest : public Testing::WorldFixture {
  protected:
    LocalAdNetworkTest() : prefs(dir / "KorvoPrefs.json") {
        Engine::AdNetworkEvents events;
        // Each handler holds its own copy of the text, since it is called long after this
        // constructor has returned.
        const auto note = [this](std::string what) { return [this, what] { seen.push_back(what); }; };
        events.rewardedVideoOpened = note("rewardedOpened");
        events.rewardedVideoClosed = note("rewardedClosed");
        events.rewardedVideoRewarded = [this](const Engine::AdPlacement& p) {
            seen.push_back("rewarded " + p.placementName + " " + std::to_string(p.rewardAmount));
        };
        events.rewardedVideoShowFailed = [this](const Engine::AdNetworkError& e) {
            seen.push_back("rewardedShowFailed " + std::to_string(e.code));
        };
        events.interstitialLoadFailed = [this](const Engine::AdNetworkError& e) {
            seen.push_back("interstitialLoadFailed " + std::to_string(e.code));
        };
        events.interstitialShowSucceeded = note("interstitialShown");
        events.interstitialShowFailed = [this](const Engine::AdNetworkError& e) {
            seen.push_back("interstitialShowFailed " + std::to_string(e.code));
        };
        events.interstitialClosed = note("interstitialClosed");
        events.interstitialClicked = note("interstitialClicked");
        events.bannerClicked = note("bannerClicked");
        events.bannerLoaded = note("bannerLoaded");
        events.bannerLoadFailed = [this](const Engine::AdNetworkError& e) {
            seen.push_back("bannerLoadFailed " + std::to_string(e.code));
        };
        events.impressionSucceeded = [this](const Engine::AdImpression& i) {
            // std::to_string prints six decimals, which is why a revenue of 0.0125 is expected as
            // 0.012500.
            seen.push_back("impression " + i.adUnit + " " + i.placement + " " + std::to_string(*i.revenue));
        };
        // The id is kept so that a test can unsubscribe these handlers; the impression feed below
        // is not covered by it.
        subscription = network.Subscribe(events);
        network.SubscribeImpressionDataReady([this](const Engine::AdImpression&) { ++feedImpressions; });
    }

    void Init(std::vector<AdUnit> units = {AdUnit::Interstitial, AdUnit::RewardedVideo, AdUnit::Banner}) {
        network.Init("key", units);
    }
    Engine::Object* Panel() const { return world.Find(LocalAdNetwork::kPanelName); }

    TestSupport::TempDir dir;
    Engine::FileBackedPrefs prefs;
    // Stands before the network in the class, so the prefs are installed when the network is built
    // and remain so until it is gone.
    Engine::ServicesScope swap{Testing::WithService(&Engine::Services::korvoPrefs, &prefs)};
    // An interstitial can be closed after 1 s. A rewarded video can be closed after 0.5 s but pays
    // only after 2 s.
    LocalAdNetwork network{
        {.loadSeconds = 0.5f, .interstitialSeconds = 1.0f, .rewardedSeconds = 2.0f, .rewardedCloseGraceSeconds = 0.5f}};
    Engine::IAdNetworkSdk::SubscriptionId subscription = 0;
    std::vector<std::string> seen;
    int feedImpressions = 0;
};

TEST_F(LocalAdNetworkTest, AnInterstitialLoadsShowsCountsDownAndClosesOnTheButton) {
    Init();
    network.LoadInterstitial();
    EXPECT_FALSE(network.IsInterstitialReady());
    // Just past the load time of 0.5 s.
    Run(0.6f);
    ASSERT_TRUE(network.IsInterstitialReady());

    network.ShowInterstitial("Winner");
    EXPECT_TRUE(seen.empty());  // events come from the frame, never from inside a call
    // The panel is there as soon as the call returns; only the events wait for the frame.
    ASSERT_NE(Panel(), nullptr);
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitialShown", "impression interstitial Winner 0.012500"}));
    EXPECT_EQ(feedImpressions, 1);
    Engine::Object* close = Panel()->FindChild(LocalAdNetwork::kCloseButtonName);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeSelf());
    network.CloseAd();  // too early: ignored
    EXPECT_TRUE(network.showingFullScreenAd());

    // Passes the 1 s countdown, after which the close button shows itself.
    Run(1.1f);
    EXPECT_TRUE(close->activeSelf());
    close->GetComponent<Engine::Button>()->Click();
    // Lets the closed event be delivered and the panel leave the world before both are checked.
    Frames(2);
    EXPECT_EQ(seen.back(), "interstitialClosed");
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(network.IsInterstitialReady());  // the next one needs a new load
}

// "PLAY FREE" and "GET" are the ads' own buttons: a tap is a click, the interstitial closes (a real one
// leaves the app), the banner stays, and nothing outside the game opens.
TEST_F(LocalAdNetworkTest, TheAdsButtonsReportAClickAndTheInterstitialCloses) {
    Engine::Application app(dir.path());
    std::vector<std::string> opened;
    app.SetUrlOpenerForTests([&](const std::string& url) { opened.push_back(url); });
    // Declared after the application it points to, so it is undone first.
    const Engine::ServicesScope withApp(Testing::WithService(&Engine::Services::application, &app));
    Init();
    network.LoadInterstitial();
    network.LoadBanner("SMART", Engine::AdBannerPosition::Bottom, "Main");
    Run(0.6f);
    network.ShowInterstitial("WinZone");
    Frame();
    // Drops the banner's and the interstitial's loading and showing events, leaving only what the
    // tap causes.
    seen.clear();
    // Both ads use the same button name; the path in front, Picture or Strip, tells which one is
    // meant.
    Engine::Object* button = Panel()->FindChild(std::string("Picture/") + LocalAdNetwork::kAdButtonName);
    ASSERT_NE(button, nullptr);
    // The tap lands where the picture paints "PLAY FREE": low in the middle of the screen, during the countdown.
    const Engine::Rect area = button->GetComponent<Engine::RectTransform>()->screenRect();
    EXPECT_NEAR(area.center().x, 540, 1);
    // Screen y counts upwards from the bottom: on a screen 1920 high the middle is 960, so the
    // button has to lie below 460.
    EXPECT_LT(area.center().y, 960 - 500);
    // The ad's own button works while the close button is still hidden, and the click is reported
    // before the close.
    TapScreen(area.center());
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitialClicked", "interstitialClosed"}));
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(log.Contains("LocalAdNetwork: interstitial clicked (WinZone)"));

    seen.clear();
    Engine::Object* banner = world.Find(LocalAdNetwork::kBannerName);
    ASSERT_NE(banner, nullptr);
    Engine::Object* get = banner->FindChild(std::string("Strip/") + LocalAdNetwork::kAdButtonName);
    ASSERT_NE(get, nullptr);
    TapScreen(get->GetComponent<Engine::RectTransform>()->screenRect().center());
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"bannerClicked"}));
    EXPECT_TRUE(network.bannerVisible());
    EXPECT_TRUE(opened.empty());
}

// The panels' words come from the game's texts when it gives them: the caption and the countdown.
TEST_F(LocalAdNetworkTest, ThePanelsSpeakThePlayersLanguage) {
    network.SetTexts([](std::string_view key, std::string_view english) -> std::string {
        if (key == "ad.caption") return "Werbung";
        if (key == "ad.closeIn") return "Schließen in {0}";
        // Keys without a translation get the English text back, so a game may translate only some
        // of them.
        return std::string(english);
    });
    Init({AdUnit::Interstitial});
    network.LoadInterstitial();
    Run(0.6f);
    network.ShowInterstitial("WinZone");
    Frame();
    std::vector<std::string> texts;
    // Takes only texts on active objects, so a translated but hidden label would not satisfy the
    // checks.
    for (const auto& object : world.objects())
        if (const auto* text = object->GetComponent<Engine::Text>(); text && object->activeInHierarchy())
            texts.push_back(text->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Werbung"), texts.end());
    // The placeholder in the translated text is filled with the seconds left, 1 at the start of
    // the 1 s countdown.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Schließen in 1"), texts.end());
}

TEST_F(LocalAdNetworkTest, ConfiguredFillFailuresFailThatManyLoadsOfEachUnitThenLoadsFill) {
    // Written before Init, so that the failures are in force from the first load on.
    prefs.SetInt(LocalAdNetwork::kFillFailuresKey, 2);
    Init({AdUnit::Interstitial, AdUnit::RewardedVideo, AdUnit::Banner});
    network.LoadBanner("SMART", Engine::AdBannerPosition::Bottom, "BOTTOM");
    // Two failures for each unit: rounds one and two fail and the third fills.
    for (int attempt = 0; attempt < 3; ++attempt) {
        network.LoadInterstitial();
        Run(0.6f);
        // If a second Init renewed the failures, one would have been used and two more would
        // follow: three failed interstitials instead of two.
        if (attempt == 0) Init({AdUnit::Interstitial, AdUnit::RewardedVideo, AdUnit::Banner});  // no new failures
        // The network does not repeat a failed banner load, so the test asks again. The check
        // relies on the banner's failure being the last event of the round.
        if (seen.back() == "bannerLoadFailed 606")
            network.LoadBanner("SMART", Engine::AdBannerPosition::Bottom, "BOTTOM");
    }
    const auto count = [this](const std::string& what) { return std::count(seen.begin(), seen.end(), what); };
    EXPECT_EQ(count("interstitialLoadFailed 509"), 2);
    EXPECT_EQ(count("bannerLoadFailed 606"), 2);
    EXPECT_EQ(count("bannerLoaded"), 1);
    EXPECT_TRUE(network.IsInterstitialReady());
    EXPECT_TRUE(network.IsRewardedVideoAvailable());  // its own two failures were retried by the network
}

TEST_F(LocalAdNetworkTest, ARewardedVideoPaysWhenItsCountdownEndsAndReloadsAfterClose) {
    Init({AdUnit::RewardedVideo});
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    Run(0.6f);  // loads by itself after Init
    ASSERT_TRUE(network.IsRewardedVideoAvailable());
    network.ShowRewardedVideo();
    // Halfway through the 2 s countdown: opened and counted as an impression, but not paid yet.
    Run(1.0f);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"rewardedOpened", "impression rewarded_video DefaultRewardedVideo 0.020000"}));
    // 2.1 s in all. The reward comes at the end of the countdown, while the video is still open,
    // and does not wait for the close.
    Run(1.1f);
    EXPECT_EQ(seen.back(), "rewarded DefaultRewardedVideo 1");
    network.CloseAd();
    Frame();
    EXPECT_EQ(seen.back(), "rewardedClosed");
    // No load call was made: closing the video started the next load, which takes the usual 0.5 s.
    Run(0.6f);
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
}

TEST_F(LocalAdNetworkTest, ARewardedVideoClosedAfterItsGraceButBeforeItsEndPaysNothing) {
    Init({AdUnit::RewardedVideo});
    Run(0.6f);
    ASSERT_TRUE(network.IsRewardedVideoAvailable());
    network.ShowRewardedVideo();
    Frame();
    Engine::Object* close = Panel()->FindChild(LocalAdNetwork::kCloseButtonName);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeSelf());
    network.CloseAd();  // within the grace: ignored
    EXPECT_TRUE(network.showingFullScreenAd());
    // Past the 0.5 s grace but well short of the 2 s that earn the reward.
    Run(0.6f);
    EXPECT_TRUE(close->activeSelf());  // the grace is over, the video is not
    close->GetComponent<Engine::Button>()->Click();
    Frames(2);
    EXPECT_FALSE(network.showingFullScreenAd());
    EXPECT_EQ(seen,
              (std::vector<std::string>{"rewardedOpened", "impression rewarded_video DefaultRewardedVideo 0.020000",
                                        "rewardedClosed"}));
    // Runs far beyond the moment the reward would have come, to show that a closed video does not
    // go on counting towards it.
    Run(3.0f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "rewarded DefaultRewardedVideo 1"), 0);
}

TEST_F(LocalAdNetworkTest, ShowsWithoutALoadedAdFailAndNothingMovesWhilePaused) {
    Init({AdUnit::Interstitial, AdUnit::RewardedVideo});
    network.ShowInterstitial("EndLevel");
    // The video's own load began with Init, but no time has passed since, so it is refused just
    // like the interstitial that was never requested.
    network.ShowRewardedVideo();
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitialShowFailed 520", "rewardedShowFailed 520"}));
    EXPECT_EQ(Panel(), nullptr);

    network.OnApplicationPause(true);
    network.LoadInterstitial();
    // Twice the load time, yet none of it counts during the pause.
    Run(1.0f);
    EXPECT_FALSE(network.IsInterstitialReady());
    network.OnApplicationPause(false);
    // The load was kept, not dropped: it completes after the resume without a second request.
    Run(0.6f);
    EXPECT_TRUE(network.IsInterstitialReady());
}

TEST_F(LocalAdNetworkTest, TheBannerLoadsAtItsEdgeAndHidesAndShowsAgain) {
    Init();
    network.LoadBanner("SMART", Engine::AdBannerPosition::Top, "TOP");
    Run(0.6f);
    EXPECT_EQ(seen, (std::vector<std::string>{"bannerLoaded", "impression banner TOP 0.000800"}));
    ASSERT_TRUE(network.bannerVisible());
    Engine::Object* banner = world.Find(LocalAdNetwork::kBannerName);
    ASSERT_NE(banner, nullptr);
    // An anchor of 1 is the top edge of the screen.
    EXPECT_EQ(banner->FindChild("Strip")->GetComponent<Engine::RectTransform>()->anchorMin.y, 1.0f);
    EXPECT_EQ(network.BannerSlot(), (Engine::AdBannerSlot{Engine::AdBannerPosition::Top, 168}));
    world.screenSize = {960, 540};  // a landscape window: the strip keeps the reference's share of the height
    // The strip is 168 high on a reference of 1920, so a window 540 high gives 47.25.
    EXPECT_FLOAT_EQ(network.BannerSlot().height, 168 * 540 / 1920.0f);
    network.HideBanner();
    EXPECT_FALSE(network.bannerVisible());
    // A hidden banner takes up no room, so a layout that reads the slot gets the full height back.
    EXPECT_EQ(network.BannerSlot().height, 0.0f);
    network.DisplayBanner();
    EXPECT_TRUE(network.bannerVisible());

    LocalAdNetwork noBanner;
    noBanner.Subscribe({.bannerLoadFailed = [this](const Engine::AdNetworkError& e) {
        seen.push_back("noBanner " + std::to_string(e.code));
    }});
    // Initialised without the banner unit, so its banner load must be refused with the same code
    // as a failed fill.
    noBanner.Init("key", {AdUnit::Interstitial});
    noBanner.LoadBanner("SMART", Engine::AdBannerPosition::Bottom, "BOTTOM");
    // Ticks this second network by hand with no time passing: the refusal is delivered at once and
    // does not wait for a load time.
    noBanner.Tick(0);
    EXPECT_EQ(seen.back(), "noBanner 606");
}

TEST_F(LocalAdNetworkTest, AnUnsubscribedHandlerHearsNothingMore) {
    Init({AdUnit::Interstitial});
    network.Unsubscribe(subscription);
    network.LoadInterstitial();
    Run(0.6f);
    network.ShowInterstitial("Winner");
    Frame();
    // The ad still loads and runs with nobody listening; the feed's count below proves it was
    // shown, so the empty list does not come from a missing ad.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(feedImpressions, 1);  // the impression feed is a separate subscription
}

}  // namespace
