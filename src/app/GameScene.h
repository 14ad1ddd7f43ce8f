// The authored game scene: definitions, audio, the three screens with their popups, fade, input and quality.
#pragma once

#include "app/GameScreens.h"
#include "platform/world/World.h"

namespace Game {
class AudioManager;
class GameDefine;
class GeneratedStages;
class WindowManager;
}  // namespace Game

namespace App {

// What the wiring made, for the tests that drive this very scene.
struct GameSceneParts {
    Game::GameDefine* definitions = nullptr;
    Game::AudioManager* audio = nullptr;
    Game::GeneratedStages* stages = nullptr;
    Game::WindowManager* windows = nullptr;
    ScreenParts menu;
    ScreenParts grid;
    ScreenParts play;
};

// Builds the scene registered as kGameScene (Scenes.h). The level grid opens when it starts.
GameSceneParts BuildGameScene(Engine::World& world);

}  // namespace App
