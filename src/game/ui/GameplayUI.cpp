// Storage of the play screen's live UI, and the pause action.
#include "game/ui/GameplayUI.h"

#include "game/progress/GameManager.h"
#include "game/ui/UiSound.h"
#include "platform/objects/Object.h"

namespace Game {

Engine::Ref<GameplayUI> GameplayUI::instance;

void GameplayUI::Pause() {
    PlayEnterSound();
    if (GameManager::gameState != GameState::PLAYING) return;
    GameManager::gameState = GameState::PAUSING;
    if (popupPause) popupPause->object().SetActive(true);
}

}  // namespace Game
