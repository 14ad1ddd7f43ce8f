// [AdTools] The rewarded-video button's readiness loop, the dummy banner's rectangles and boxes, and the ad
// test panel's operations and result lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/setup/AdvertisementObject.h"
#include "ads/tools/AdButton.h"
#include "ads/tools/AdvertisementTestAction.h"
#include "ads/tools/AdvertisementTestPanel.h"
#include "ads/tools/AdvertisementTesting.h"
#include "ads/tools/DrawDummyBanner.h"
#include "ads/tools/PagedRows.h"
#include "ads/tools/PellamTest.h"
#include "framework/startup/ManagersBundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/AdTestFixture.h"
#include "support/LayoutCheck.h"

namespace {

using Korvo::AdvertisementManager;
using Testing::FakeAdapter;

// The subclass adds nothing of its own; world, settings, application and the frame helpers come
// from the shared fixture. No manager exists until a test calls AddManager, which the no-manager
// checks below depend on.
class AdToolsTest : public Testing::AdFixture {};

// AdButton

TEST_F(AdToolsTest, TheAdButtonFollowsRewardedReadinessWhileHidden) {
    Engine::Object& buttonObject = world.CreateObject("AdButton");
    auto& button = buttonObject.AddComponent<Korvo::AdButton>();
    Frame();
    EXPECT_FALSE(button.shown());  // no manager
    // The test adds no CanvasGroup itself, so this lookup relies on AdButton bringing one. Hiding
    // goes through alpha, and the later checks need the readiness loop to go on while the button
    // is hidden.
    EXPECT_EQ(buttonObject.GetComponent<Engine::CanvasGroup>()->alpha(), 0.0f);

    AdvertisementManager& manager = AddManager();
    Frame();
    FakeAdapter adapter(0, false);
    manager.RegisterAdManager(adapter);
    // The button learns of readiness by asking in a loop, so a change needs some run time before
    // it shows. A quarter of a second has to cover at least one pass.
    Run(0.25f);
    EXPECT_FALSE(button.shown());
    adapter.rewardedReady = true;
    Run(0.25f);
    EXPECT_TRUE(button.shown());
    EXPECT_TRUE(buttonObject.GetComponent<Engine::CanvasGroup>()->interactable);

    // The adapter is still ready here and the build becomes a development one, so a hidden button
    // proves that the enableRewardedVideo switch outranks both.
    settings.enableRewardedVideo = false;
    application.SetDevelopmentBuildForTests(true);
    Run(0.25f);
    EXPECT_FALSE(button.shown());
    settings.enableRewardedVideo = true;
    adapter.rewardedReady = false;
    Run(0.25f);
    EXPECT_TRUE(button.shown());  // development builds are always ready
}

// DrawDummyBanner

TEST_F(AdToolsTest, APhoneScreenGetsTheNotchAndTheLowBannerRule) {
    world.screenSize = {1080, 2160};
    Korvo::DrawDummyBanner banner;
    // The argument is width divided by height, 1080 / 2160 = 0.5, and it selects the device. The
    // tablet test passes 1536 / 2048 = 0.75.
    banner.InitBannerDummy(0.5f);
    EXPECT_EQ(banner.device, "Phone");
    // The banner is centred: (1080 - 919.83) / 2 = 80.085, within the tolerance. The bottom one
    // ends at 1934.30 + 130.78 = 2065.08, so about 95 pixels stay free below it, while the
    // tablet's banner touches the screen's edge.
    EXPECT_NEAR(banner.topBannerRect.x, 80.08f, 0.01f);
    EXPECT_NEAR(banner.topBannerRect.y, 122.34f, 0.01f);
    EXPECT_NEAR(banner.topBannerRect.width, 919.83f, 0.01f);
    EXPECT_NEAR(banner.topBannerRect.height, 130.78f, 0.01f);
    EXPECT_NEAR(banner.bottomBannerRect.y, 1934.30f, 0.01f);
    const auto boxes = banner.Boxes();  // no manager: both banners, then the notch
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].label, "Dummy Top Banner Phone");
    EXPECT_EQ(boxes[1].label, "Dummy Bottom Banner Phone");
    EXPECT_EQ(boxes[2].label, "NOTCH");
    EXPECT_EQ(Korvo::DrawDummyBanner::FontSize(), 54);
}

TEST_F(AdToolsTest, ATabletBannerSitsOnTheBottomEdgeAndALiveManagerPicksOneBanner) {
    world.screenSize = {1536, 2048};
    Korvo::DrawDummyBanner banner;
    banner.InitBannerDummy(0.75f);
    EXPECT_EQ(banner.device, "Tablet");
    EXPECT_NEAR(banner.bottomBannerRect.y + banner.bottomBannerRect.height, 2048.0f, 0.01f);
    // The manager arrives after InitBannerDummy, so Boxes must look for it at the time of the call
    // and then keep the one banner that bannerPosition names.
    AddManager();
    settings.bannerPosition = Korvo::BannerPosition::bottom;
    const auto boxes = banner.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].label, "Dummy Bottom Banner Tablet");
}

TEST_F(AdToolsTest, TheDummyBannerFollowsTheViewsAspectAndDrawsItsBoxes) {
    Engine::Object& holder = world.CreateObject("Dummy");
    auto& banner = holder.AddComponent<Korvo::DrawDummyBanner>();
    Frame();
    EXPECT_FLOAT_EQ(banner.oldAspectRatio, 1080.0f / 1920.0f);
    // The aspect goes from 0.5625 to 0.75 with no call on the banner, so its own frame update has
    // to notice the change and work out the device again.
    world.screenSize = {1536, 2048};
    Frame();
    EXPECT_EQ(banner.device, "Tablet");
    Engine::Object* canvas = holder.FindChild("DummyBannerCanvas");
    ASSERT_NE(canvas, nullptr);
    int shown = 0;
    for (Engine::Object* box : canvas->children()) shown += box->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);  // both banners, no notch on a tablet
}

// The test panel

class AdTestPanelTest : public Testing::AdFixture {
  protected:
    AdTestPanelTest() {
        settings.advertisementProviders = {Korvo::AdvertisementProviders::Pellam};
        application.SetDevelopmentBuildForTests(true);
        Engine::Object& logo = world.CreateObject("Logo");
        bundle = &world.CreateObject(std::string(Korvo::kManagersBundleName), &logo);
        Korvo::BuildAdvertisementObject(*bundle);
        // The manager gets the fixture's settings before the two frames in which it starts and
        // creates its adapters; set later, the Pellam provider would miss the adapter list.
        world.Find("Advertisement")->GetComponent<AdvertisementManager>()->settings = &settings;
        Frames(2);
        panel = Korvo::OpenAdvertisementTestPanel(world);
        Frame();
        testing = panel->GetComponent<Korvo::AdvertisementTesting>();
    }
    // These point to objects the world owns. Closing the panel destroys what panel and testing
    // refer to, so they must not be used after that.
    Engine::Object* bundle = nullptr;
    Engine::Object* panel = nullptr;
    Korvo::AdvertisementTesting* testing = nullptr;
};

TEST_F(AdTestPanelTest, TheLogViewStartsAndGrowsAndClears) {
    ASSERT_NE(testing, nullptr);
    EXPECT_EQ(testing->LogText->text, "\nLog started");  // no texts loaded: the English one
    testing->UpdateLog("second");
    // An entry brings its own leading newline, which is why the text starts with one. Clearing
    // leaves an empty string, without the start line.
    EXPECT_EQ(testing->LogText->text, "\nLog started\nsecond");
    testing->ClearLog();
    EXPECT_EQ(testing->LogText->text, "");
    testing->ToggleLogVisibility();
    EXPECT_FALSE(testing->LogContainer->activeSelf());
    testing->ToggleButtonsVisibility();
    EXPECT_FALSE(testing->ButtonContainer->activeSelf());
    EXPECT_EQ(Korvo::OpenAdvertisementTestPanel(world), panel);
}

TEST_F(AdTestPanelTest, ResultLinesGoToTheLogViewAndTheDebugLog) {
    settings.fromLevel = 1;
    testing->TestInterstitial();  // the counter rule passes on first use; Pellam is never ready
    EXPECT_TRUE(log.Contains("AdvertisementTesting TestInterstitial"));
    // This is the decision of the display rules, not the outcome: it says True although the result
    // that follows is Failed, because no adapter was ready.
    EXPECT_TRUE(log.Contains("WILL SHOW INTERSTITIAL = True"));
    EXPECT_TRUE(log.Contains("AdvertisementTesting InterstitialCallback Result : Failed"));
    testing->TestRewarded();  // development build: the simulated reward
    EXPECT_TRUE(log.Contains(
        "AdvertisementTesting ShowRewardedVideo Result : Rewarded // type : virtual_currency // amount : 1"));
    // RewardedResult is static and called without a panel, yet its line must also reach the open
    // log view, as the search for its type below shows.
    Korvo::AdvertisementTesting::RewardedResult(Korvo::AdResult::Rewarded, "coins", 2.5);
    EXPECT_TRUE(
        log.Contains("AdvertisementTesting ShowRewardedVideo Result : Rewarded // type : coins // amount : 2.5"));
    testing->TestShowBanner();
    testing->TestHideBanner();
    EXPECT_TRUE(log.Contains("AdvertisementTesting TestShowBanner"));
    EXPECT_TRUE(log.Contains("AdvertisementTesting TestHideBanner"));
    // The view shows the newest lines, each broken to its width.
    const std::string& shown = testing->LogText->text;
    EXPECT_NE(shown.find("AdvertisementTesting TestHideBanner"), std::string::npos) << shown;
    EXPECT_NE(shown.find("type : coins"), std::string::npos) << shown;
    // N lines hold N - 1 breaks, so this count shows the view filled to kLogLines and not beyond.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), Korvo::AdvertisementTesting::kLogLines - 1) << shown;
    EXPECT_EQ(Testing::CheckLayout(world), std::vector<std::string>{});
}

// The panel fits every window shape as one panel: a header with its own close mark, the operations as a
// list that pages (More, Back), the log under it; nothing overlaps and every label fits.
TEST_F(AdTestPanelTest, ThePanelFitsAndItsListPages) {
    for (const Engine::Vec2 window : {Engine::Vec2{540, 960}, Engine::Vec2{960, 540}, Engine::Vec2{320, 480}}) {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        world.screenSize = window;
        Frame();
        EXPECT_EQ(Testing::CheckLayout(world), std::vector<std::string>{});
    }
    // The loop leaves the window at 320 by 480, and the page count and the clicks below hold for
    // that size.
    Engine::Object* list = world.Find("List");
    ASSERT_NE(list, nullptr);
    auto* rows = list->GetComponent<Korvo::PagedRows>();
    ASSERT_EQ(rows->pageCount(), 2);
    Engine::Object* first = list->FindChild("Interstitial");
    // PellamTest is found although its page is not showing: paging switches rows on and off and
    // does not create or destroy them.
    Engine::Object* last = list->FindChild("PellamTest");
    ASSERT_TRUE(first && last);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(last->activeSelf());
    // No frame runs between the click and the checks, so the page must turn inside Click itself.
    world.Find("MorePage")->GetComponent<Engine::Button>()->Click();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(last->activeSelf());
    EXPECT_EQ(Testing::CheckLayout(world), std::vector<std::string>{});
    world.Find("BackPage")->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(rows->page(), 0);
    world.Find("Close")->GetComponent<Engine::Button>()->Click();
    Frame();
    EXPECT_EQ(world.Find(Korvo::kAdvertisementTestPanelName), nullptr);
}

TEST_F(AdTestPanelTest, ResetReplacesTheManagerWithFreshAdapters) {
    AdvertisementManager* before = AdvertisementManager::Instance();
    ASSERT_EQ(before->adManagers().size(), 1u);
    testing->ResetAdvertisementManager();
    // No frame has run since the reset, so the new manager must already be registered as the
    // instance. The old pointer serves below as an address to compare and is not followed.
    AdvertisementManager* after = AdvertisementManager::Instance();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->object().parent(), bundle);
    Frames(2);  // the new manager takes the settings from above (none here) and starts its adapters
    EXPECT_TRUE(log.Contains("AdvertisementTesting Reset Advertisement Manager"));
    EXPECT_EQ(world.Find("Advertisement"), &after->object());
}

TEST_F(AdTestPanelTest, MediationTestsWithoutAnAdapterAtTheIndexFailClearly) {
    testing->TestAdvertisementManagerStatus();  // Pellam's test does nothing
    auto& action = world.CreateObject("Action").AddComponent<Korvo::AdvertisementTestAction>();
    action.ShowMediationTest(0);
    // The list holds one adapter, so 0 is the sole valid index and 3 must throw instead of reading
    // past the end.
    EXPECT_THROW(action.ShowMediationTest(3), std::out_of_range);

    Engine::Object& pellamButton = world.CreateObject("PellamButton");
    auto& button = pellamButton.AddComponent<Engine::Button>();
    pellamButton.AddComponent<Korvo::PellamTest>();
    Frame();
    button.Click();  // reaches the Pellam adapter's test without error
    // The flag changes before the second object is made, because PellamTest checks it when it
    // starts and in a release build removes the object it sits on.
    application.SetDevelopmentBuildForTests(false);
    Engine::Object& releaseButton = world.CreateObject("ReleaseButton");
    releaseButton.AddComponent<Korvo::PellamTest>();
    Frame();
    EXPECT_EQ(world.Find("ReleaseButton"), nullptr);
}

}  // namespace
