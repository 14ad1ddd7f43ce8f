// An idle window draws and presents nothing and sleeps; work that changes what is seen wakes the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppRunner.h"
#include "local/LocalAdNetwork.h"
#include "platform/log/Log.h"
#include "support/FakeFrameHost.h"
#include "support/RecordingHttpClient.h"
#include "support/SwapService.h"
#include "support/TempDir.h"
#include "support/UiBuilder.h"

namespace {

// Runs `tap` once, late in its first frame.
struct TapInLateUpdate : Engine::Component {
    std::function<void()> tap;
    void LateUpdate() override {
        if (tap) std::exchange(tap, nullptr)();
    }
};

class IdleFramesTest : public ::testing::Test {
  protected:
    IdleFramesTest() {
        Engine::Log::SetConsole(false);
        options.headless = false;  // a window: real time steps, sleeping allowed
        options.dataDir = dir.path().string();
    }
    ~IdleFramesTest() override { Engine::Log::SetConsole(true); }

    // Starts the runner on a scene of one still box, runs its first frame and forgets what it recorded.
    Engine::Image& StartOnStillScene(App::AppRunner& runner) {
        EXPECT_TRUE(runner.Start());
        Engine::World& world = runner.world();
        world.RegisterScene("still", [](Engine::World& w) {
            TestSupport::MakeImage(TestSupport::MakeCanvas(w, "canvas"), "box", {100, 100, 200, 200});
        });
        world.LoadSceneNow("still");
        EXPECT_TRUE(runner.Frame());
        host.calls.clear();
        host.waits.clear();
        return *world.Find("box")->GetComponent<Engine::Image>();
    }
    long Presents() const {
        return std::count_if(host.calls.begin(), host.calls.end(),
                             [](const auto& c) { return c.starts_with("present"); });
    }
    long Waits() const { return std::count(host.calls.begin(), host.calls.end(), "wait"); }

    TestSupport::TempDir dir;
    App::Options options;
    TestSupport::FakeHost host;
};

TEST_F(IdleFramesTest, AStillScreenPresentsNothingAndSleepsBetweenFrames) {
    App::AppRunner runner(options, host);
    StartOnStillScene(runner);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(runner.Frame());
    EXPECT_EQ(Presents(), 0);
    EXPECT_EQ(Waits(), 5);
    for (double w : host.waits) EXPECT_LE(w, App::AppRunner::kLongestIdleSleep);
    runner.Finish();
}

TEST_F(IdleFramesTest, GameTimeKeepsUpWithRealTimeAcrossLongSleeps) {
    App::AppRunner runner(options, host);
    StartOnStillScene(runner);
    const double realStart = host.now;
    const double gameStart = runner.world().clock().preciseTime();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(runner.Frame());
    ASSERT_EQ(Waits(), 5);
    EXPECT_GT(*std::max_element(host.waits.begin(), host.waits.end()), App::AppRunner::kMaxStep);
    // Every sleep is counted into the next step; only the frame still to come is missing.
    EXPECT_NEAR(runner.world().clock().preciseTime() - gameStart, host.now - realStart, host.waits.back() + 0.2);
    runner.Finish();
}

TEST_F(IdleFramesTest, AChangeIsDrawnOnceAndATweenKeepsTheLoopAwake) {
    App::AppRunner runner(options, host);
    Engine::Image& box = StartOnStillScene(runner);
    box.color = Engine::Color{1, 0, 0, 1};
    ASSERT_TRUE(runner.Frame());
    EXPECT_EQ(Presents(), 1);

    host.calls.clear();
    runner.world().tweens().Scale(box.object(), {2, 2, 1}, 10.0f);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(runner.Frame());
    EXPECT_EQ(Presents(), 4);
    EXPECT_EQ(Waits(), 0);
    runner.Finish();
}

TEST_F(IdleFramesTest, AHeldPointerAndAnExposedWindowWakeTheLoop) {
    App::AppRunner runner(options, host);
    StartOnStillScene(runner);
    runner.world().input().PointerDown({10, 10});
    ASSERT_TRUE(runner.Frame());
    EXPECT_EQ(Waits(), 0);
    runner.world().input().PointerUp({10, 10});
    ASSERT_TRUE(runner.Frame());

    host.calls.clear();
    host.pumps = {{.redraw = true}};
    ASSERT_TRUE(runner.Frame());
    EXPECT_EQ(Presents(), 1);  // the same picture, drawn again for the window
    runner.Finish();
}

TEST_F(IdleFramesTest, AnHttpReplyInFlightKeepsTheSleepsShort) {
    Testing::RecordingHttpClient http;
    App::AppRunner runner(options, host);
    StartOnStillScene(runner);
    Engine::ServicesScope swap{Testing::WithService(&Engine::Services::http, &http)};
    const auto call = http.Send({});
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runner.Frame());
    for (double w : host.waits) EXPECT_LT(w, 0.1);  // a few frames, then the reply is read
    call->Complete(Testing::RecordingHttpClient::Reply("ok"));
    host.waits.clear();
    ASSERT_TRUE(runner.Frame());
    ASSERT_EQ(host.waits.size(), 1u);
    EXPECT_GT(host.waits[0], 1.0);
    runner.Finish();
}

// With no input at all, the house ad's countdown is drawn once a second and a tap on the banner is
// delivered at once: the network's timers and queued events count as due work for the idle sleep.
TEST_F(IdleFramesTest, AnAdCountdownTicksEverySecondAndABannerTapIsDeliveredWithoutInput) {
    App::AppRunner runner(options, host);
    StartOnStillScene(runner);
    auto& network = static_cast<Engine::LocalAdNetwork&>(*Engine::Services::Current().adNetwork);
    std::vector<double> clicks;  // how long each banner click slept on its way to the game
    Engine::AdNetworkEvents events;
    events.bannerClicked = [&] { clicks.push_back(host.waits.empty() ? 0.0 : host.waits.back()); };
    const auto subscription = network.Subscribe(events);
    network.Init("key", {Engine::AdUnit::Interstitial, Engine::AdUnit::Banner});
    network.LoadInterstitial();
    network.LoadBanner("BANNER", Engine::AdBannerPosition::Bottom, "DefaultBanner");
    for (int i = 0; i < 10 && !network.IsInterstitialReady(); ++i) ASSERT_TRUE(runner.Frame());
    ASSERT_TRUE(network.IsInterstitialReady());  // the load's end woke the loop too
    ASSERT_TRUE(network.bannerVisible());

    network.ShowInterstitial("WinZone");
    std::vector<std::pair<std::string, double>> shown;  // each new countdown text as drawn, and when
    for (int i = 0; i < 40 && network.showingFullScreenAd(); ++i) {
        ASSERT_TRUE(runner.Frame());
        for (const char* text : {"Close in 5", "Close in 4", "Close in 3", "Close in 2", "Close in 1"})
            if (host.recorder.FindText(text) && (shown.empty() || shown.back().first != text))
                shown.emplace_back(text, host.now);
        if (runner.world().Find(Engine::LocalAdNetwork::kCloseButtonName)) break;
    }
    ASSERT_EQ(shown.size(), 5u);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, "Close in " + std::to_string(5 - i));
        EXPECT_NEAR(shown[i].second - shown[i - 1].second, 1.0, 0.15) << shown[i].first;
    }
    EXPECT_LT(host.waits.size(), 40u);  // it slept between the seconds rather than running frames
    for (double w : host.waits) EXPECT_LE(w, 1.0);
    network.CloseAd();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runner.Frame());

    // A tap inside a frame (as the banner's button gives it), after the network's driver has run.
    runner.world().CreateObject("tapper").AddComponent<TapInLateUpdate>().tap = [&] {
        host.waits.clear();
        network.ClickBanner();
    };
    for (int i = 0; i < 4 && clicks.empty(); ++i) ASSERT_TRUE(runner.Frame());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_LT(clicks[0], 0.1);  // delivered by the next frame, with no long sleep before it
    network.Unsubscribe(subscription);
    runner.Finish();
}

}  // namespace
