// [e2e][Ads] Winning a level asks for an interstitial: the local network's house ad shows over the game with the
// master volume at 0, and its close reports the view and brings the volume back; prime levels show none.
// The authored game scene's audio object carries the music pausers.
#include <gtest/gtest.h>

#include "ads/AdvertisementManager.h"
#include "ads/setup/AdvertisementObject.h"
#include "app/GameScene.h"
#include "local/LocalAdNetwork.h"
#include "framework/audio/PauseMusicAudioListener.h"
#include "game/audio/AudioManager.h"
#include "game/progress/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/registry/Services.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Button.h"
#include "support/AdTestFixture.h"
#include "support/GameFixture.h"
#include "support/SwapService.h"

namespace {

class WinInterstitialTest : public Testing::GameFixture {
  protected:
    WinInterstitialTest() : application(dir.path()), korvoPrefs(dir / "KorvoPrefs.json") {
        application.SetDevelopmentBuildForTests(false);
        UseShippedStages();  // first: it replaces the fixture's own scope, which lies below ours
        Engine::Services services = Engine::Services::Current();
        services.application = &application;
        services.korvoPrefs = &korvoPrefs;
        services.adNetwork = &network;
        services.adImpressions = &network;
        scope.emplace(services);
        settings.advertisementProviders = {Korvo::AdvertisementProviders::Ironsource};
        settings.fromLevel = 3;
        Korvo::PauseMusicAudioListener::korvoAudioPaused = false;
    }
    ~WinInterstitialTest() override {
        for (const auto& object : world.objects()) world.Destroy(*object);
        Frame();
    }

    // The scene's ad manager and dispatcher, then the play screen at `level`; the music pauser sits on the
    // audio object as the authored scene has it. Runs until the first interstitial has loaded.
    void StartLevel(int level) {
        world.CreateObject("Dispatcher").AddComponent<Korvo::Dispatcher>();
        Korvo::AddAdvertisementManager(world.CreateObject("Advertisement")).settings = &settings;
        StartPlay(level);
        Game::AudioManager::instance()->object().AddComponent<Korvo::PauseMusicAudioListener>();
        Run(1.0f);
        ASSERT_TRUE(network.IsInterstitialReady());
        Engine::AudioListener::SetVolume(0.8f);
    }
    void Win() {
        for (const Game::HintStepModule& step : control().md().steps) DragStep(step);
        ASSERT_EQ(Game::GameManager::gameState, Game::GameState::WIN);
        Run(2.6f);  // the stage-clear banner, then the win popup
        ASSERT_TRUE(winPopup->activeSelf());
    }

    Engine::Application application;
    Engine::FileBackedPrefs korvoPrefs;
    Engine::LocalAdNetwork network{{.loadSeconds = 0.5f, .interstitialSeconds = 2.0f}};
    std::optional<Engine::ServicesScope> scope;
    Korvo::KorvoSettings settings;
    Testing::BusRecorder bus;
};

TEST_F(WinInterstitialTest, WinningLevelFourShowsTheHouseAdWithTheMusicSilencedUntilItCloses) {
    StartLevel(4);
    Win();
    EXPECT_TRUE(log.Contains("WILL SHOW INTERSTITIAL = True"));
    EXPECT_TRUE(log.Contains("KORVO: Interstitial from provider 0"));
    Engine::Object* panel = world.Find(Engine::LocalAdNetwork::kPanelName);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);

    Run(2.2f);  // the countdown
    Engine::Object* close = panel->FindChild(Engine::LocalAdNetwork::kCloseButtonName);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->activeSelf());
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(std::count(bus.ids.begin(), bus.ids.end(), "AnalyticsManager.TrackInterstitial"), 0);
    close->GetComponent<Engine::Button>()->Click();
    Frames(2);
    EXPECT_EQ(world.Find(Engine::LocalAdNetwork::kPanelName), nullptr);
    EXPECT_EQ(std::count(bus.ids.begin(), bus.ids.end(), "AnalyticsManager.TrackInterstitial"), 1);
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.8f);
}

TEST_F(WinInterstitialTest, BackgroundingWhileTheAdShowsStillRestoresTheVolumeOnClose) {
    StartLevel(4);
    Win();
    ASSERT_TRUE(network.showingFullScreenAd());
    world.SendApplicationPause(true);
    Run(5.0f);  // nothing moves while paused
    EXPECT_TRUE(network.showingFullScreenAd());
    world.SendApplicationPause(false);
    Run(2.2f);
    network.CloseAd();
    Frames(2);
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.8f);
}

TEST_F(WinInterstitialTest, WinningPrimeLevelThreeShowsNoAd) {
    StartLevel(3);
    Win();
    EXPECT_TRUE(log.Contains("WILL SHOW INTERSTITIAL = False"));
    EXPECT_EQ(world.Find(Engine::LocalAdNetwork::kPanelName), nullptr);
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.8f);
    EXPECT_EQ(std::count(bus.ids.begin(), bus.ids.end(), "AdvertisementManager.PauseMusic"), 0);
}

class AuthoredGameSceneAudioTest : public Testing::WorldFixture {
  protected:
    TestSupport::TempDir dir;
    Engine::Application app{dir.path()};
    Engine::ServicesScope swap{Testing::WithService(&Engine::Services::application, &app)};
};

TEST_F(AuthoredGameSceneAudioTest, ThePauseMessageSilencesTheGameAndTheUnpauseRestoresIt) {
    Korvo::PauseMusicAudioListener::korvoAudioPaused = false;
    App::BuildGameScene(world);
    Frame();
    Engine::AudioListener::SetVolume(0.7f);
    Korvo::MessageManager::main().PostNotification(Korvo::AdvertisementManager::PauseMusicMessageID);
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    Korvo::MessageManager::main().PostNotification(Korvo::AdvertisementManager::UnpauseMusicMessageID);
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.7f);
}

}  // namespace
