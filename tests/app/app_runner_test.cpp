// The desktop frame loop over a fake window driver: frame counts, screenshots, quitting, pauses and time steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "local/LocalConsentDialogService.h"
#include "local/LocalCrossPromotionService.h"
#include "local/LocalTrackingAuthorizationService.h"
#include "platform/audio/AudioBackend.h"
#include "platform/log/Log.h"
#include "platform/ui/FontMetrics.h"
#include "support/FakeFrameHost.h"
#include "support/TempDir.h"

namespace {

using Events = Engine::FrameHost::Events;
using TestSupport::FakeHost;

// Stands in for the game: it keeps the time step of each Update, so the size of `steps` is also
// the number of the current update, counted from 1. Quitting is asked for inside Update, from the
// game's side, with code 3 so that the runner's exit code can be told from an ordinary 0.
class QuitProbe : public Engine::Component {
  public:
    void Update() override {
        steps.push_back(world().clock().deltaTime());
        if (quitOnFrame == static_cast<int>(steps.size())) Engine::Application::Current().Quit(3);
    }
    void OnApplicationQuit() override { ++quits; }
    std::vector<float> steps;
    // The size is at least 1 when it is compared, so -1 matches no frame and the probe merely
    // records.
    int quitOnFrame = -1;
    int quits = 0;
};

class AppRunnerTest : public ::testing::Test {
  protected:
    // The data folder is a fresh temporary one, so preferences left by an earlier run cannot
    // change a result. Console logging is a process-wide switch, which is why the destructor turns
    // it on again for the tests that follow.
    AppRunnerTest() {
        Engine::Log::SetConsole(false);
        options.headless = true;
        options.dataDir = dir.path().string();
    }
    ~AppRunnerTest() override { Engine::Log::SetConsole(true); }

    TestSupport::TempDir dir;
    App::Options options;
    FakeHost host;
};

TEST_F(AppRunnerTest, RunsTheFramesAskedForAndShootsTheLastBeforePresenting) {
    options.frames = 3;
    options.screenshot = (dir / "shot.png").string();
    App::AppRunner runner(options, host);
    EXPECT_EQ(runner.Run(), 0);
    // The shot falls between drawing and presenting: frames 1 and 2 are presented, frame 3 is
    // drawn, captured and then presented.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"present 1", "present 2", "shot after frame 3", "present 3"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayerPrefs.json"));
    EXPECT_TRUE(std::filesystem::exists(dir / "KorvoPrefs.json"));
    EXPECT_EQ(host.qualities, (std::vector<int>{5}));  // the current level, applied at start
}

TEST_F(AppRunnerTest, ClosingTheWindowQuitsOnceAndStillWritesTheScreenshot) {
    options.screenshot = (dir / "shot.png").string();
    // One entry is consumed per frame. The first two frames run normally; the third reports the
    // close, so it is drawn for the screenshot but neither counted in framesRun nor presented.
    host.pumps = {{}, {}, {.quit = true}};
    App::AppRunner runner(options, host);
    ASSERT_TRUE(runner.Start());
    auto& probe = runner.world().CreateObject("probe").AddComponent<QuitProbe>();
    while (runner.Frame()) {
    }
    EXPECT_EQ(runner.Finish(), 0);
    EXPECT_EQ(runner.framesRun(), 2);
    EXPECT_EQ(probe.quits, 1);
    EXPECT_EQ(host.calls.back(), "shot after frame 3");  // drawn once more, not presented
}

TEST_F(AppRunnerTest, QuitFromTheGameEndsAfterThatFrameWithItsCode) {
    App::AppRunner runner(options, host);
    ASSERT_TRUE(runner.Start());
    auto& probe = runner.world().CreateObject("probe").AddComponent<QuitProbe>();
    // The second Update stores its step, finds the size equal to 2 and calls Quit(3). That frame
    // is finished and no third update follows, so two steps remain and Finish hands back the 3.
    probe.quitOnFrame = 2;
    while (runner.Frame()) {
    }
    EXPECT_EQ(runner.Finish(), 3);
    EXPECT_EQ(probe.steps.size(), 2u);
    EXPECT_EQ(probe.quits, 1);
}

TEST_F(AppRunnerTest, SuspendedFramesDrawNothingAndTheFirstFrameBackHasNoTime) {
    options.headless = false;  // real time steps
    // Five frames: an ordinary one, two suspended ones that wait without updating the world, the
    // return, and an ordinary one. Frame still answers true while suspended, so a pause does not
    // end the loop, and framesRun counts 3 of the 5.
    host.pumps = {{}, {.suspended = true}, {.suspended = true}, {.resumed = true}, {}};
    App::AppRunner runner(options, host);
    ASSERT_TRUE(runner.Start());
    auto& probe = runner.world().CreateObject("probe").AddComponent<QuitProbe>();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(runner.Frame());
    EXPECT_EQ(runner.framesRun(), 3);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "wait"), 2);
    ASSERT_EQ(probe.steps.size(), 3u);
    EXPECT_FLOAT_EQ(probe.steps[0], App::AppRunner::kFixedStep);  // the very first frame
    EXPECT_FLOAT_EQ(probe.steps[1], 0.0f);                            // back from the pause
    EXPECT_NEAR(probe.steps[2], 0.05f, 1e-4);                         // the fake clock moves 50 ms a frame
    runner.Finish();
}

TEST_F(AppRunnerTest, QualityChangesReachTheDriver) {
    App::AppRunner runner(options, host);
    Engine::Application::Current().SetQualityLevel(1);
    Engine::Application::Current().DecreaseQualityLevel();
    // The 5 comes from constructing the runner, before Start; then SetQualityLevel gives 1 and the
    // decrease gives 0. The driver hears of each change at once, without a frame.
    EXPECT_EQ(host.qualities, (std::vector<int>{5, 1, 0}));
}

TEST_F(AppRunnerTest, ABadScriptStopsBeforeTheFirstFrame) {
    const auto script = dir / "bad.txt";
    std::ofstream(script) << "0 down 1 1\nnonsense\n";
    options.script = script.string();
    Engine::LogCapture log;
    App::AppRunner runner(options, host);
    EXPECT_EQ(runner.Run(), 2);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(log.ContainsPart("line 2: expected '<frame> down|move|up <x> <y>', got 'nonsense'"));
}

TEST_F(AppRunnerTest, AnUnusableSettingsRecordEndsTheRunBeforeAnyFrameAndWritesNothing) {
    const auto assets = dir / "assets";
    std::filesystem::copy(TILELOOP_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "DravelSettings.json");
    options.assets = assets.string();
    // The data folder is kept apart from the copied assets in the same temporary directory;
    // otherwise it could not be found empty at the end. is_empty throws for a path that does not
    // exist, so the check also needs the folder to have been created.
    options.dataDir = (dir / "data").string();
    Engine::LogCapture log;
    App::AppRunner runner(options, host);
    EXPECT_EQ(runner.Run(), -1);
    EXPECT_TRUE(log.Contains("Dravel Settings not found!"));
    EXPECT_EQ(runner.framesRun(), 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data"));
}

TEST_F(AppRunnerTest, TheRunnersServicesAreInstalledForItsLife) {
    {
        // The inner block ends the runner's life before the last checks. Inside it the current
        // services are compared by address with the host's own; afterwards the audio backend must
        // be another one and both preference pointers null again.
        App::AppRunner runner(options, host);
        EXPECT_EQ(&Engine::AudioBackend::Current(), &host.sound);
        EXPECT_EQ(&Engine::FontMetrics::Current(), &host.recorder.fontMetrics());
        ASSERT_NE(Engine::FileBackedPrefs::Current(), nullptr);
        EXPECT_EQ(Engine::FileBackedPrefs::Current()->path(), dir / "KorvoPrefs.json");
        ASSERT_NE(Engine::PlayerPrefs::Current(), nullptr);
        EXPECT_EQ(Engine::Resources::Current().roots().userDataFolder, dir.path());
        // The desktop's own outside services, not the engine's absent ones.
        EXPECT_TRUE(dynamic_cast<Engine::LocalConsentDialogService*>(&Engine::IConsentDialogService::Current()));
        EXPECT_TRUE(dynamic_cast<Engine::LocalTrackingAuthorizationService*>(
            &Engine::ITrackingAuthorizationService::Current()));
        EXPECT_TRUE(dynamic_cast<Engine::LocalCrossPromotionService*>(&Engine::ICrossPromotionService::Current()));
    }
    EXPECT_NE(&Engine::AudioBackend::Current(), &host.sound);
    EXPECT_EQ(Engine::FileBackedPrefs::Current(), nullptr);
    EXPECT_EQ(Engine::PlayerPrefs::Current(), nullptr);
}

}  // namespace
