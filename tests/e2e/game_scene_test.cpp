// [e2e][GameScene] The authored game scene in process: its buttons are bound to the screens' actions,
// the level grid shows locked levels, and the sound button of every screen switches all of them.
#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "game/audio/AudioManager.h"
#include "game/play/GameDefine.h"
#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "game/ui/GW_SELECT_LEVEL.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/LevelButton.h"
#include "game/ui/WindowManager.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/registry/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Vec2;
using Game::GameManager;
using Game::GameState;

// Canvas points of the authored layout (GameScreens.cpp).
constexpr Vec2 kLevel1{174, 1326};
constexpr Vec2 kLevel2{418, 1326};
constexpr Vec2 kPause{115, 1805};
constexpr Vec2 kTutorial{795, 1805};
constexpr Vec2 kSound{965, 1805};
constexpr Vec2 kPauseContinue{540, 970};
constexpr Vec2 kPauseLevels{540, 740};
constexpr Vec2 kNextPage{840, 315};

class GameSceneTest : public Testing::WorldFixture {
  protected:
    GameSceneTest() {
        app.SetDevelopmentBuildForTests(false);
        App::BuildGameScene(world);
        Run(1.1f);  // the grid has faded in
    }
    Engine::Services Stores() {
        Engine::Services set = Engine::Services::Current();
        set.application = &app;
        set.playerPrefs = &prefs;
        return set;
    }
    Engine::Object& Screen(Game::WindowName name) const { return *Game::WindowManager::GetWindowByName(name)->obj; }
    bool Showing(Game::WindowName name) const { return Screen(name).activeSelf(); }
    void Tap(Vec2 point) {
        TapScreen(point);
        Run(1.1f);  // any fade it started is over
    }

    TestSupport::TempDir dir;
    Engine::Application app{dir.path()};
    Engine::PlayerPrefs prefs{dir / "PlayerPrefs.json"};
    Engine::ServicesScope stores{Stores()};
};

TEST_F(GameSceneTest, GridOpensWithLevelOneUnlockedAndTheRestLocked) {
    ASSERT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    EXPECT_FALSE(Showing(Game::WindowName::GW_MENU));
    EXPECT_FALSE(Showing(Game::WindowName::GW_PLAY));
    EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
    const auto& buttons = Game::GW_SELECT_LEVEL::instance->listLevelButtons;
    ASSERT_EQ(buttons.size(), 16u);
    EXPECT_FALSE(buttons[0]->oLock->activeSelf());
    EXPECT_TRUE(buttons[1]->oLock->activeSelf());

    Tap(kLevel2);  // locked
    EXPECT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    Tap(kNextPage);
    EXPECT_EQ(Game::GW_SELECT_LEVEL::instance->levelPage(), 1);
    EXPECT_EQ(buttons[0]->level, 17);
}

TEST_F(GameSceneTest, LevelButtonPauseAndPopupButtonsAreBound) {
    Tap(kLevel1);
    ASSERT_TRUE(Showing(Game::WindowName::GW_PLAY));
    EXPECT_FALSE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    EXPECT_EQ(Game::GameplayUI::instance->tStage->text, "1");
    EXPECT_EQ(Game::GameplayControl::instance->md.colors, (std::vector<int>{4, 7}));

    Tap(kPause);
    EXPECT_EQ(GameManager::gameState, GameState::PAUSING);
    Tap(kPauseContinue);
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    EXPECT_FALSE(Game::GameplayUI::instance->popupPause->object().activeSelf());

    Tap(kTutorial);
    Engine::Image& tutorial = *Game::GameplayControl::instance->iTutorial;
    EXPECT_TRUE(tutorial.object().activeInHierarchy());
    Tap({540, 960});  // on the picture
    EXPECT_FALSE(tutorial.object().activeInHierarchy());

    Tap(kPause);
    Tap(kPauseLevels);
    EXPECT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    EXPECT_FALSE(Showing(Game::WindowName::GW_PLAY));
    EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
    EXPECT_EQ(log.Count("WILL SHOW INTERSTITIAL = False"), 1);
}

TEST_F(GameSceneTest, EveryScreenHasASoundButtonAndEachSwitchesAllOfThem) {
    const auto& soundButtons = Game::GameDefine::instance->bSound;
    ASSERT_EQ(soundButtons.size(), 3u);
    Engine::AssetCatalog& catalog = Engine::AssetCatalog::Current();
    auto icons = [&] {
        std::vector<std::string> names;
        for (const auto& button : soundButtons)
            names.push_back(button->object().GetComponent<Engine::Image>()->sprite.name());
        return names;
    };
    EXPECT_EQ(icons(), std::vector<std::string>(3, catalog.GetSprite("icon_music_on").name()));

    Tap(kSound);  // on the grid
    EXPECT_FALSE(GameManager::dataSave.isMusicOn);
    EXPECT_FALSE(GameManager::dataSave.isSoundOn);
    EXPECT_EQ(icons(), std::vector<std::string>(3, "icon_music_off"));

    Tap(kLevel1);
    Tap(kSound);  // on the play screen
    EXPECT_TRUE(GameManager::dataSave.isMusicOn);
    EXPECT_EQ(icons(), std::vector<std::string>(3, "icon_music_on"));
}

}  // namespace
