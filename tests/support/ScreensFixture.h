// A small scene for the screen tests: three screens, the fade, the popups, the definitions holder
// and the audio player over temporary stores, in a non-development build unless a test says so.
#pragma once

#include <memory>
#include <string>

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
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Testing {

// Builds a scene in code and gives tests direct pointers into it. The members are initialised
// first, so the temporary application and prefs are in the service set before the constructor body
// runs. The body then sets the level and game state and has world.Build run BuildScene, which
// creates the objects, wires them together and fills the pointers. The helpers below change the
// static save or the level index, or read results back from the audio source and the log.
class ScreensFixture : public WorldFixture {
  protected:
    ScreensFixture() {
        app.SetDevelopmentBuildForTests(false);
        // Level and game state are static and outlive a test, so each fixture sets them again
        // before its scene is built.
        Game::GameManager::SelectLevel(1);
        Game::GameManager::gameState = Game::GameState::MENU;
        world.Build([this] { BuildScene(); });
    }
    // Starts from a copy of the current set and replaces two entries, so the other services stay
    // as they were.
    Engine::Services Stores() {
        Engine::Services set = Engine::Services::Current();
        set.application = &app;
        set.playerPrefs = &prefs;
        return set;
    }

    // The grid is open and started: the start fade is over.
    void OpenGrid() { Run(1.1f); }

    // Writes straight to the static save in memory, so it needs no built scene.
    static void SetLevelMax(int level) { Game::GameManager::dataSave.levelMax = Game::SafeInt(level); }
    // n levels in the index (stage1 ... stageN).
    void SetLevelCount(int n) {
        // Cleared first, so that a lower count also removes levels set earlier: 5 and then 2
        // leaves stage1.json and stage2.json.
        define->stageInfo.clear();
        for (int level = 1; level <= n; ++level)
            define->stageInfo[Game::StageKey(level)] = "stage" + std::to_string(level) + ".json";
    }
    // Gives an empty string both without a music source and without a clip, so a test can compare
    // names at any time.
    std::string MusicClip() const {
        return audioManager->AS_MUSIC && audioManager->AS_MUSIC->clip ? audioManager->AS_MUSIC->clip->name() : "";
    }
    // Requests are counted by the log line they leave; if the game's wording changes, this returns
    // 0 instead of failing to build.
    int BannerRequests() const { return log.Count("Korvo.AdvertisementManager has not been initialized."); }
    int InterstitialRequests() const { return log.Count("WILL SHOW INTERSTITIAL = False"); }

    // The order of these members matters: app and prefs take paths inside dir, and stores takes
    // pointers to both. Destruction runs the other way, so the scope ends before what it points
    // to, and the folder goes last.
    TestSupport::TempDir dir;
    Engine::Application app{dir.path()};
    Engine::PlayerPrefs prefs{dir / "prefs.json"};
    Engine::ServicesScope stores{Stores()};

    // Null until BuildScene has run; these only point at objects created through world, and the
    // fixture does not delete them.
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

  private:
    void BuildScene() {
        Engine::Object& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();

        menuScreen = &world.CreateObject("Menu", &canvas);
        menuScreen->AddComponent<Game::GW_MENU>();
        menuScreen->SetActive(false);

        gridScreen = &world.CreateObject("Grid", &canvas);
        grid = &gridScreen->AddComponent<Game::GW_SELECT_LEVEL>();
        grid->levelGroup = &world.CreateObject("LevelGroup", gridScreen);
        // A function that fills in a given root, so every button built with it gets its own label,
        // lock and clear mark as children of that root.
        grid->levelButtonTemplate = [](Engine::Object& root) {
            auto& button = root.AddComponent<Game::LevelButton>();
            button.tLevel = &root.world().CreateObject("Label", &root).AddComponent<Engine::Text>("?");
            button.oLock = &root.world().CreateObject("Lock", &root);
            button.oClear = &root.world().CreateObject("Clear", &root);
        };
        gridScreen->SetActive(false);

        playScreen = &world.CreateObject("Play", &canvas);
        playScreen->AddComponent<Game::GW_PLAY>();
        ui = &playScreen->AddComponent<Game::GameplayUI>();
        Engine::Object& winObject = world.CreateObject("PopupWin", playScreen);
        popupWin = &winObject.AddComponent<Game::PopupWin>();
        // The win popup takes the grid pointer here, so the grid screen has to be built before the
        // play screen.
        popupWin->grid = grid;
        popupWin->bNext = &world.CreateObject("Next", &winObject).AddComponent<Engine::Button>();
        // Switched off on its own, so that activating the play screen does not bring the popup up
        // with it.
        winObject.SetActive(false);
        Engine::Object& pauseObject = world.CreateObject("PopupPause", playScreen);
        popupPause = &pauseObject.AddComponent<Game::PopupPause>();
        pauseObject.SetActive(false);
        ui->popupWin = popupWin;
        ui->popupPause = popupPause;
        playScreen->SetActive(false);

        Engine::Object& fade = world.CreateObject("Fade", &canvas);
        auto& fadeImage = fade.AddComponent<Engine::Image>();
        fadeImage.color = Engine::Color::Black().WithAlpha(0);
        // Transparent and disabled, so the fade covers nothing at the start.
        fadeImage.SetEnabled(false);

        windows = &world.CreateObject("WindowManager").AddComponent<Game::WindowManager>();
        windows->fadeImg = &fadeImage;
        // The pointers are copied into the list here, so all three screens must exist by now;
        // listed earlier they would be null.
        windows->listWindows = {{Game::WindowName::GW_MENU, menuScreen},
                                {Game::WindowName::GW_SELECT_LEVEL, gridScreen},
                                {Game::WindowName::GW_PLAY, playScreen}};

        Engine::Object& defineObject = world.CreateObject("GameDefine");
        define = &defineObject.AddComponent<Game::GameDefine>();
        audioManager = &defineObject.AddComponent<Game::AudioManager>();
        audioManager->AS_SOUND = &world.CreateObject("Sound", &defineObject).AddComponent<Engine::AudioSource>();
        audioManager->AS_MUSIC = &world.CreateObject("Music", &defineObject).AddComponent<Engine::AudioSource>();
        // Every clip type gets a clip made in code and named after it, so no sound file is needed
        // and MusicClip can tell which type is set.
        for (Game::AudioClipType type : Game::kAllAudioClipTypes)
            audioManager->listAudioStruct.push_back(
                {type, Engine::AudioClip::Create(std::string(Game::AudioClipName(type)), 2205, 1, 22050)});
    }
};

}  // namespace Testing
