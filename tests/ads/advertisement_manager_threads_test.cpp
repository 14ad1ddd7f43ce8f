// [AdvertisementManager] Reports from another thread: the whole result handling (posts and the caller's
// callback) runs on the main thread in the next frame, in the order the adapter reported.
#include "ads/AdvertisementManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/AdTestFixture.h"

namespace {

using Korvo::AdResult;
using Korvo::AdvertisementManager;

// Checks that ad outcomes reported from another thread wait for the main thread. Each test starts
// a request, lets a worker call the adapter's stored callback, joins the worker and then runs one
// frame, in which the bus messages and the caller's callback are expected in the order of the
// reports. The join comes before any check, so the recorders are not read while the worker runs.
class AdvertisementManagerThreadsTest : public Testing::AdFixture {
  protected:
    AdvertisementManagerThreadsTest() : manager(AddManager()) {
        Frame();
        // The constructor body runs after all members are built, so the adapter can be registered
        // here although it is declared after the manager.
        manager.RegisterAdManager(adapter);
    }
    AdvertisementManager& manager;
    Testing::FakeAdapter adapter{0};
};

TEST_F(AdvertisementManagerThreadsTest, WorkerReportsAreHandledOnTheMainThreadInOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<AdResult, std::thread::id>> seen;
    ASSERT_TRUE(AdvertisementManager::ShowInterstitial(
        4, [&](AdResult result) { seen.emplace_back(result, std::this_thread::get_id()); },
        Korvo::InterstitialKind::WinZone));
    // Drops the PauseMusic that the request posted on the main thread. Both lists are cleared
    // together so that what remains belongs to the worker's reports.
    bus.ids.clear();
    bus.threads.clear();

    std::thread worker([&] {
        adapter.interstitialCallback(AdResult::Shown);
        adapter.interstitialCallback(AdResult::Closed);
    });
    worker.join();
    // Both reports have been made by now, yet nothing has been posted or called back: the callback
    // merely queued them.
    EXPECT_TRUE(bus.ids.empty());
    EXPECT_TRUE(seen.empty());

    Frame();
    EXPECT_EQ(bus.ids,
              (std::vector<std::string>{"AnalyticsManager.TrackInterstitial", "AdvertisementManager.UnpauseMusic"}));
    for (const std::thread::id id : bus.threads) EXPECT_EQ(id, mainThread);
    // Guards the indexed reads below, which would run past the end if a report were lost.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, AdResult::Shown);
    EXPECT_EQ(seen[1].first, AdResult::Closed);
    EXPECT_EQ(seen[1].second, mainThread);
}

TEST_F(AdvertisementManagerThreadsTest, RewardedReportsFromAWorkerArriveInOrderNextFrame) {
    std::vector<AdResult> seen;
    ASSERT_TRUE(AdvertisementManager::ShowRewardedVideo(
        [&](AdResult result, const std::string&, double) { seen.push_back(result); }));
    std::thread first([&] {
        for (AdResult r : {AdResult::Shown, AdResult::Rewarded, AdResult::Closed}) adapter.rewardedCallback(r, "c", 1);
    });
    first.join();
    Frame();
    EXPECT_EQ(seen, (std::vector<AdResult>{AdResult::Shown, AdResult::Rewarded, AdResult::Closed}));
    // The bus was not cleared here, so the request's own PauseMusic leads. Three reports give one
    // analytics message and one resume.
    EXPECT_EQ(bus.ids,
              (std::vector<std::string>{"AdvertisementManager.PauseMusic", "AnalyticsManager.TrackRewardedVideo",
                                        "AdvertisementManager.UnpauseMusic"}));
}

}  // namespace
