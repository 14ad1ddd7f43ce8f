// The game scene the binary shows, built by the game's own wiring (App::BuildGameScene), over temporary
// stores, in a non-development build unless a test says so; its parts are at hand by name.
#pragma once

#include <memory>
#include <string>

#include "app/GameScene.h"
#include "game/audio/AudioManager.h"
#include "game/definitions/GameDefine.h"
#include "game/progress/GameManager.h"
#include "game/ui/GW_MENU.h"
#include "game/ui/GW_PLAY.h"
#include "game/ui/GW_SELECT_LEVEL.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/LevelButton.h"
#include "game/ui/PopupPause.h"
#include "game/ui/PopupWin.h"
#include "game/windows/WindowManager.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/registry/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Testing {

// Builds the whole game scene for a test over temporary stores and keeps pointers to the parts
// that tests drive or inspect. Members are initialised before the constructor body runs, so the
// folder, application, preferences and services scope are in place when the scene is built in the
// inherited world. The part pointers are plain, and the fixture never frees them. Helpers change
// the level data or read results from the audio source and the log.
class ScreensFixture : public WorldFixture {
  protected:
    ScreensFixture() {
        app.SetDevelopmentBuildForTests(false);
        // The selected level and the game state are static and outlive a fixture, so both are set
        // afresh before the scene is built.
        Game::GameManager::SelectLevel(1);
        Game::GameManager::gameState = Game::GameState::MENU;
        const App::GameSceneParts scene = App::BuildGameScene(world);
        windows = scene.windows;
        define = scene.definitions;
        audioManager = scene.audio;
        grid = scene.grid.levelGrid;
        ui = scene.play.playUi;
        popupWin = scene.play.winPopup;
        // Read through ui, so this must follow its assignment.
        popupPause = ui->popupPause.get();
        menuScreen = scene.menu.root;
        gridScreen = scene.grid.root;
        playScreen = scene.play.root;
    }
    Engine::Services Stores() {
        // Starts from the current set and swaps two entries, so the other services stay as they
        // were.
        Engine::Services set = Engine::Services::Current();
        set.application = &app;
        set.playerPrefs = &prefs;
        return set;
    }

    // The grid is open and started: the start fade is over.
    void OpenGrid() { Run(1.1f); }

    static void SetLevelMax(int level) { Game::GameManager::dataSave.levelMax = Game::SafeInt(level); }
    // n levels in the index (stage1 ... stageN).
    void SetLevelCount(int n) {
        // Cleared first so that a smaller n leaves no older levels behind; n = 2 leaves
        // stage1.json and stage2.json.
        define->stageInfo.clear();
        for (int level = 1; level <= n; ++level)
            define->stageInfo[Game::StageKey(level)] = "stage" + std::to_string(level) + ".json";
    }
    std::string MusicClip() const {
        return audioManager->AS_MUSIC && audioManager->AS_MUSIC->clip ? audioManager->AS_MUSIC->clip->name() : "";
    }
    // This count and the next match log text, so they must change together with the wording of
    // those messages.
    int BannerRequests() const { return log.Count("Korvo.AdvertisementManager has not been initialized."); }
    int InterstitialRequests() const { return log.Count("WILL SHOW INTERSTITIAL = False"); }

    TestSupport::TempDir dir;
    Engine::Application app{dir.path()};
    Engine::PlayerPrefs prefs{dir / "prefs.json"};
    // Must follow app and prefs, whose addresses Stores() takes; declared later, it is also
    // destroyed before them.
    Engine::ServicesScope stores{Stores()};

    Game::WindowManager* windows = nullptr;
    Game::GameDefine* define = nullptr;
    Game::AudioManager* audioManager = nullptr;
    Game::GW_SELECT_LEVEL* grid = nullptr;
    Game::GameplayUI* ui = nullptr;
    Game::PopupWin* popupWin = nullptr;
    Game::PopupPause* popupPause = nullptr;
    Engine::Object* menuScreen = nullptr;
    Engine::Object* gridScreen = nullptr;
    Engine::Object* playScreen = nullptr;
};

}  // namespace Testing
