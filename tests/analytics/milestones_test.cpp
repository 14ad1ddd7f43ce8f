// [AnalyticsManager][Milestones] Closed interstitials and rewarded videos counted across starts, milestone
// events, development thresholds, and a failing controller that leaves the count unstored.
#include <gtest/gtest.h>

#include "framework/core/MessageManager.h"
#include "support/AnalyticsFixture.h"

namespace {

using Korvo::AnalyticsManager;
using Strings = std::vector<std::string>;

// Follows an ad report from the notification to the controllers and the stored count. The manager
// picks the report up in a frame, raises the count kept in prefs, tells the controllers in turn
// when a milestone is reached, and stores the new count last. Tests seed prefs and add recorders
// before StartManager, then read the shared list, which shows the order across controllers.
class MilestonesTest : public Testing::AnalyticsFixture {
  protected:
    // Runs a frame after each post, because reports that fall into the same frame count as one.
    void Ad(std::string_view id) {
        Korvo::MessageManager::main().PostNotification(id);
        Frame();
    }
};

TEST_F(MilestonesTest, TheHundredthInterstitialSendsOneHundredAndTheNextNothing) {
    prefs.SetInt(AnalyticsManager::kInterstitialsKey, 99);
    AddRecorder("first");
    AddRecorder("second");
    StartManager();
    Ad(AnalyticsManager::TrackInterstitialMessageID);
    EXPECT_EQ(shared, (Strings{"first: TrackInterstitial 100", "second: TrackInterstitial 100"}));
    EXPECT_EQ(prefs.GetInt(AnalyticsManager::kInterstitialsKey), 100);
    EXPECT_TRUE(log.Contains("Dravel: Interstitial Event 100"));
    Ad(AnalyticsManager::TrackInterstitialMessageID);
    EXPECT_EQ(shared.size(), 2u);
    EXPECT_EQ(prefs.GetInt(AnalyticsManager::kInterstitialsKey), 101);
}

TEST_F(MilestonesTest, DevelopmentBuildsReachTheMilestonesTenTimesSooner) {
    application.SetDevelopmentBuildForTests(true);
    AddRecorder();
    StartManager();
    for (int i = 0; i < 12; ++i) Ad(AnalyticsManager::TrackRewardedVideoMessageID);
    // The events carry the full milestone numbers although only 12 ads were reported: 100 is
    // reached at 100 / 10 = 10.
    EXPECT_EQ(shared, (Strings{"TrackRewardedVideo 25", "TrackRewardedVideo 50", "TrackRewardedVideo 100"}));
    EXPECT_EQ(prefs.GetInt(AnalyticsManager::kRewardedKey), 12);
    EXPECT_TRUE(log.Contains("Dravel: Rewarded Event 50"));
}

TEST_F(MilestonesTest, TwoReportsInOneFrameCountOnceAndAnEmptyListCountsNothing) {
    AddRecorder();
    StartManager();
    AnalyticsManager::TrackInterstitial();
    AnalyticsManager::TrackInterstitial();
    Frame();
    EXPECT_EQ(prefs.GetInt(AnalyticsManager::kInterstitialsKey), 1);

    // Without milestones the count is not even written, so the key stays absent instead of holding
    // 1.
    analytics().numberOfRewardedToTrack.clear();
    Ad(AnalyticsManager::TrackRewardedVideoMessageID);
    EXPECT_FALSE(prefs.HasKey(AnalyticsManager::kRewardedKey));
}

TEST_F(MilestonesTest, AFailingControllerLeavesTheCountUnstored) {
    prefs.SetInt(AnalyticsManager::kInterstitialsKey, 99);
    auto& failing = AddRecorder("first");
    failing.fail = true;
    AddRecorder("second");
    StartManager();
    Ad(AnalyticsManager::TrackInterstitialMessageID);
    // The first recorder notes the call and then fails, so the second is never reached and storing
    // 100 is skipped.
    EXPECT_EQ(shared, Strings{"first: TrackInterstitial 100"});
    EXPECT_EQ(prefs.GetInt(AnalyticsManager::kInterstitialsKey), 99);

    failing.fail = false;  // the next ad reaches the same milestone
    Ad(AnalyticsManager::TrackInterstitialMessageID);
    // From the stored 99 the count reaches 100 again, so the milestone is sent anew and this time
    // gets to the second controller.
    EXPECT_EQ(shared.back(), "second: TrackInterstitial 100");
    EXPECT_EQ(prefs.GetInt(AnalyticsManager::kInterstitialsKey), 100);
}

}  // namespace
