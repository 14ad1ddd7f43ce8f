// Assembly of the game scene: camera, definitions, audio, screens, window manager, fade, input, quality.
#include "app/GameScene.h"

#include <string>

#include "app/GameScreens.h"
#include "framework/audio/PauseMusic.h"
#include "framework/audio/PauseMusicAudioListener.h"
#include "framework/popups/KorvoToast.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioManagerBuilder.h"
#include "game/daily/GeneratedStages.h"
#include "game/definitions/GameDefine.h"
#include "game/ui/PlayerName.h"
#include "game/device/PreventDeviceFromSleep.h"
#include "game/play/GameplayControl.h"
#include "game/play/PlayArea.h"
#include "game/quality/AutoQualityFPS.h"
#include "game/ui/DailyMenuEntry.h"
#include "game/ui/GW_MENU.h"
#include "game/ui/GW_SELECT_LEVEL.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/KeyboardFocus.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/PopupQuit.h"
#include "game/ui/PopupWin.h"
#include "game/uikit/PopupKit.h"
#include "game/uikit/UiKit.h"
#include "game/windows/WindowManager.h"
#include "platform/input/Camera.h"
#include "platform/objects/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace App {
namespace {

namespace Ui = Game::Ui;

constexpr int kFadeCanvasOrder = 100;

void ToggleSound() {
    if (Game::AudioManager* audio = Game::AudioManager::instance()) audio->ChangeSoundAndMusicStatus();
}

// Opaque at first: the scene opens on the fade colour and the level grid fades in.
Engine::Image& BuildFade(Engine::World& world) {
    Engine::Object& canvasObject = world.CreateObject("FadeCanvas");
    canvasObject.AddComponent<Engine::Canvas>().sortingOrder = kFadeCanvasOrder;
    Engine::Image& fade = Ui::AddFill(canvasObject, "Fade", "fade", Ui::kNight);
    fade.raycastTarget = true;  // no taps while the screens change
    return fade;
}

// Where a message over the screens shows: the managers bundle's toast, when there is one then.
void ShowToast(const std::string& text, float seconds) {
    if (Korvo::KorvoToast* toast = Korvo::KorvoToast::instance.get()) toast->ShowMessage(text, seconds);
}

}  // namespace

GameSceneParts BuildGameScene(Engine::World& world) {
    GameSceneParts scene;
    world.Build([&] {
        Engine::Camera& camera = Game::BuildMainCamera(world);
        camera.backgroundColor = Ui::kNight;

        Game::GameDefine& definitions = Game::BuildGameDefine(world);
        Game::PlayerName::Current();  // a first start gets its readable name, in the loaded language
        // The game's music and master volume go quiet while a full-screen ad plays.
        Game::AudioManager& audio = Game::BuildAudioManager(world);
        audio.object().AddComponent<Korvo::PauseMusicAudioListener>();
        if (audio.AS_MUSIC) audio.AS_MUSIC->object().AddComponent<Korvo::PauseMusic>();
        world.CreateObject("PreventDeviceFromSleep").AddComponent<Game::PreventDeviceFromSleep>();
        auto& stages = world.CreateObject("GeneratedStages").AddComponent<Game::GeneratedStages>();

        const ScreenParts menu = BuildMenuScreen(world, ToggleSound);
        const ScreenParts grid = BuildLevelGridScreen(world, ToggleSound);
        const ScreenParts play = BuildPlayScreen(world, ToggleSound);
        definitions.bSound = {menu.soundButton, grid.soundButton, play.soundButton};
        play.winPopup->grid = grid.levelGrid;
        play.board->definitions = &definitions;
        menu.dailyEntry->stages = &stages;
        menu.dailyEntry->popupEndless->stages = &stages;
        grid.levelGrid->showToast = ShowToast;
        play.playUi->showToast = ShowToast;
        play.winPopup->showToast = ShowToast;
        // The daily and endless keys also work on the level grid, where the game opens.
        auto& dailyKeys = grid.root->AddComponent<Game::DailyKeys>();
        dailyKeys.menuEntry = menu.dailyEntry;

        auto& windows = world.CreateObject("WindowManager").AddComponent<Game::WindowManager>();
        windows.listWindows = {{Game::WindowName::GW_MENU, menu.root},
                               {Game::WindowName::GW_SELECT_LEVEL, grid.root},
                               {Game::WindowName::GW_PLAY, play.root}};
        windows.fadeImg = &BuildFade(world);
        windows.SetBackAction(Game::WindowName::GW_PLAY, play.back);
        windows.SetBackAction(Game::WindowName::GW_MENU,
                              Ui::Call(*menu.root->GetComponent<Game::GW_MENU>(), &Game::GW_MENU::Play));
        // A popup is its own files and one line here: this one asks before the level grid's back quits.
        windows.SetBackAction(Game::WindowName::GW_SELECT_LEVEL,
                              Ui::Call(Game::BuildPopupQuit(*grid.root), &Game::PopupQuit::Open));

        world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
        Engine::Object& keyboard = world.CreateObject("Keyboard");
        keyboard.AddComponent<Game::KeyboardShortcuts>().control = play.board;
        auto& focus = keyboard.AddComponent<Game::KeyboardFocus>();
        focus.boardScreen = play.root;
        focus.windows = &windows;
        world.CreateObject("AutoQualityFPS").AddComponent<Game::AutoQualityFPS>();
        scene = {&definitions, &audio, &stages, &windows, menu, grid, play};
    });
    return scene;
}

}  // namespace App
