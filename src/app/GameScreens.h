// Builders of the game scene's screens and popups; each screen is a root canvas the window manager shows.
#pragma once

#include <functional>

namespace Engine {
class Button;
class Object;
class World;
}  // namespace Engine

namespace Game {
class DailyMenuEntry;
class GameplayControl;
class GameplayUI;
class GW_SELECT_LEVEL;
class PopupPause;
class PopupWin;
}  // namespace Game

namespace App {

// The sound button's action, shared by every screen that shows one.
using SoundAction = std::function<void()>;

struct ScreenParts {
    Engine::Object* root = nullptr;
    Engine::Object* canvas = nullptr;  // where the screen's popups go: the root, or the play screen's "PlayCanvas"
    Engine::Button* soundButton = nullptr;
    Game::GameplayControl* board = nullptr;  // the play screen's board controller
    Game::PopupWin* winPopup = nullptr;      // the play screen's win popup
    Game::GW_SELECT_LEVEL* levelGrid = nullptr;
    Game::GameplayUI* playUi = nullptr;          // the play screen's labels and popups
    Game::DailyMenuEntry* dailyEntry = nullptr;  // the menu's daily and endless entries
    std::function<void()> back;                  // what the back key does on the screen when nothing covers it
};

ScreenParts BuildMenuScreen(Engine::World& world, const SoundAction& sound);
ScreenParts BuildLevelGridScreen(Engine::World& world, const SoundAction& sound);
// The board, target picture and controls from the play-area builder, the labels, and both popups.
ScreenParts BuildPlayScreen(Engine::World& world, const SoundAction& sound);

// One level button of the grid (the grid's template).
void BuildLevelButton(Engine::Object& root);

}  // namespace App
