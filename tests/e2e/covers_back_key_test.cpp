// [e2e][Covers] The authored game scene under what covers it: Escape, play keys and taps during an
// interstitial leave the win popup and the level alone, and Escape on the privacy settings closes that
// dialog, not the pause popup under it.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ads/AdvertisementManager.h"
#include "ads/setup/AdvertisementObject.h"
#include "app/GameScene.h"
#include "local/ConsentDialogView.h"
#include "local/LocalAdNetwork.h"
#include "framework/core/Dispatcher.h"
#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/PopupWin.h"
#include "game/windows/WindowManager.h"
#include "platform/app/Application.h"
#include "platform/input/Key.h"
#include "platform/registry/Services.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Game::GameManager;
using Game::GameState;

// Plays the game scene in-process on a stepped test world, with a local ad network and stores in a
// temporary folder. The fixture installs those services, then builds the managers and the scene.
// Its helpers open a level through the window manager and win it with key presses alone. The tests
// then put an ad panel or a consent dialog on top, send input, and read popup flags, the game
// state and the board to see which layer took it. Time passes only through the frame helpers, so
// the waits must outlast the fades and the ad's countdown.
class CoversTest : public Testing::WorldFixture {
  protected:
    // The settings are filled in before the manager gets their address, and the dispatcher and ad
    // manager exist before the scene is built. With fromLevel at 3, the interstitial test wins
    // level 4.
    CoversTest() {
        app.SetDevelopmentBuildForTests(false);
        settings.advertisementProviders = {Korvo::AdvertisementProviders::Ironsource};
        settings.fromLevel = 3;
        world.CreateObject("Dispatcher").AddComponent<Korvo::Dispatcher>();
        Korvo::AddAdvertisementManager(world.CreateObject("Advertisement")).settings = &settings;
        App::BuildGameScene(world);
        Run(1.1f);  // the grid has faded in
    }
    // This body runs before any member is destroyed, so the scene's objects are destroyed, and one
    // more frame runs, while the settings, network and stores they may point to still exist.
    ~CoversTest() override {
        for (const auto& object : world.objects()) world.Destroy(*object);
        Frame();
    }
    // Starts from the current services and replaces just these five entries; the one network
    // object serves both as ad source and as impression source.
    Engine::Services Stores() {
        Engine::Services set = Engine::Services::Current();
        set.application = &app;
        set.playerPrefs = &prefs;
        set.korvoPrefs = &korvoPrefs;
        set.adNetwork = &network;
        set.adImpressions = &network;
        return set;
    }
    // Each press gets its own frame, so the loops below can read the cursor's new place before
    // they press again.
    void Press(Engine::Key key, bool shift = false) {
        world.input().KeyDown(key, shift);
        Frame();
    }
    void OpenLevel(int level) {
        GameManager::SelectLevel(level);
        Game::WindowManager::OpenWindow(Game::WindowName::GW_PLAY);
        Run(1.1f);
    }
    // Plays the stage's stored solution by keys alone: the cursor to each step's line, then Shift+arrows.
    void SolveByKeys() {
        const Game::GameplayControl& control = *Game::GameplayControl::instance;
        Press(Engine::Key::Right);  // shows the cursor
        for (const Game::HintStepModule& step : control.md().steps) {
            // A step names its row or its column counting from 1, while the cursor counts from 0:
            // row 3 gives target 2. A row of 0 means the step shifts a column.
            const bool row = step.row > 0;
            const int target = (row ? step.row : step.column) - 1;
            // Reads the cursor afresh on each call; the two loops end only because every press
            // moves it.
            const auto at = [&] { return row ? control.cursor().row() : control.cursor().column(); };
            while (at() < target) Press(row ? Engine::Key::Down : Engine::Key::Right);
            while (at() > target) Press(row ? Engine::Key::Up : Engine::Key::Left);
            const Engine::Key arrow = step.direction == "left"    ? Engine::Key::Left
                                      : step.direction == "right" ? Engine::Key::Right
                                      : step.direction == "up"    ? Engine::Key::Up
                                                                  : Engine::Key::Down;
            // One press shifts the line by one cell, so a step of 2 positions takes two presses.
            for (int i = 0; i < step.positions; ++i) Press(arrow, true);
            Run(0.3f);
        }
    }
    Engine::Object& WinPopup() const { return Game::GameplayUI::instance->popupWin->object(); }
    bool Showing(Game::WindowName name) const { return Game::WindowManager::GetWindowByName(name)->obj->activeSelf(); }

    TestSupport::TempDir dir;
    Engine::Application app{dir.path()};
    Engine::PlayerPrefs prefs{dir / "PlayerPrefs.json"};
    Engine::FileBackedPrefs korvoPrefs{dir / "KorvoPrefs.json"};
    Engine::LocalAdNetwork network{{.loadSeconds = 0.5f, .interstitialSeconds = 2.0f}};
    // Declared after the members whose addresses Stores() takes, so they are already constructed;
    // it is set up before the constructor body builds the scene, and it ends before they are
    // destroyed.
    Engine::ServicesScope stores{Stores()};
    Korvo::KorvoSettings settings;
};

TEST_F(CoversTest, KeysDuringAnInterstitialReachNothingAndTheWinPopupStaysAfterIt) {
    OpenLevel(4);
    SolveByKeys();
    ASSERT_EQ(GameManager::gameState, GameState::WIN);
    Run(2.6f);  // the stage-clear banner, then the win popup and its interstitial
    ASSERT_TRUE(WinPopup().activeSelf());
    ASSERT_TRUE(network.showingFullScreenAd());
    Engine::Object* panel = world.Find(Engine::LocalAdNetwork::kPanelName);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(world.modals().top(), panel);
    // A copy, so it can be compared with the board after the ad has closed.
    const Game::BoardModel board = Game::GameplayControl::instance->ShownBoard();

    // The 2 s countdown is still running, so even repeated Escape must not close the ad.
    for (int i = 0; i < 3; ++i) Press(Engine::Key::Escape);
    // Shift with an arrow shifts a line during play; if it got through, the board comparison below
    // would fail.
    Press(Engine::Key::Right, true);
    Press(Engine::Key::R);
    TapScreen({540, 960});  // on the ad's backdrop, over the win popup's buttons
    EXPECT_TRUE(WinPopup().activeSelf());
    EXPECT_TRUE(network.showingFullScreenAd());

    Run(2.2f);  // the countdown ends: now back closes the ad as its close button would
    Press(Engine::Key::Escape);
    Frames(2);
    EXPECT_FALSE(network.showingFullScreenAd());
    EXPECT_EQ(world.Find(Engine::LocalAdNetwork::kPanelName), nullptr);
    // As long as OpenLevel waits for a window, so a switch set off by a leaked key would show by
    // now.
    Run(1.1f);
    EXPECT_TRUE(WinPopup().activeSelf());
    EXPECT_TRUE(Showing(Game::WindowName::GW_PLAY));
    EXPECT_EQ(GameManager::gameState, GameState::WIN);
    EXPECT_EQ(Game::GameplayControl::instance->ShownBoard(), board);

    Press(Engine::Key::Escape);  // the win popup is on top again: to the level grid
    Run(1.1f);
    EXPECT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
}

// Enter for NEXT must not click the ad: the focus starts on nothing, then on the close mark once it shows;
// only an arrow moves it to the ad's own button.
TEST_F(CoversTest, EnterOnAnInterstitialPressesOnlyItsCloseMark) {
    OpenLevel(4);
    SolveByKeys();
    Run(2.6f);
    ASSERT_TRUE(network.showingFullScreenAd());
    Press(Engine::Key::Enter);
    Press(Engine::Key::Space);
    EXPECT_TRUE(network.showingFullScreenAd());
    Run(2.2f);  // the close mark shows
    Press(Engine::Key::Enter);
    Frames(2);
    EXPECT_FALSE(network.showingFullScreenAd());
    EXPECT_FALSE(log.ContainsPart("interstitial clicked"));
    EXPECT_TRUE(WinPopup().activeSelf());

    // A deliberate move reaches the ad's own button.
    network.LoadInterstitial();
    Run(0.6f);
    network.ShowInterstitial("WinZone");
    Frame();
    ASSERT_TRUE(network.showingFullScreenAd());
    Press(Engine::Key::Down);
    Press(Engine::Key::Enter);
    Frames(2);
    EXPECT_TRUE(log.ContainsPart("interstitial clicked"));
    EXPECT_FALSE(network.showingFullScreenAd());
}

TEST_F(CoversTest, EscapeOnThePrivacySettingsClosesThemAndLeavesThePausePopup) {
    OpenLevel(2);  // level 1 opens with the tutorial the first time
    Press(Engine::Key::Escape);
    Game::GameplayUI& ui = *Game::GameplayUI::instance;
    ASSERT_TRUE(ui.popupPause->object().activeSelf());
    // Stays empty until the callback runs, which tells a dialog that vanished without reporting
    // from one that reported its states.
    std::optional<std::map<std::string, bool>> closedWith;
    Engine::ConsentDialogView::ShowDetails(world, Engine::ConsentDialog{}, {{"ads", true}},
                                           [&](const std::map<std::string, bool>& states) { closedWith = states; });
    Frame();
    ASSERT_NE(world.Find(Engine::ConsentDialogView::kConsentDialogName), nullptr);

    Press(Engine::Key::Escape);
    Frame();
    EXPECT_EQ(world.Find(Engine::ConsentDialogView::kConsentDialogName), nullptr);
    ASSERT_TRUE(closedWith.has_value());
    EXPECT_EQ(*closedWith, (std::map<std::string, bool>{{"ads", true}}));
    EXPECT_TRUE(ui.popupPause->object().activeSelf());
    EXPECT_EQ(GameManager::gameState, GameState::PAUSING);

    // With the dialog gone, the same key reaches the pause popup again and resumes play.
    Press(Engine::Key::Escape);
    EXPECT_FALSE(ui.popupPause->object().activeSelf());
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
}

}  // namespace
