// Play screen activation: playing state and level music.
#include "game/ui/GW_PLAY.h"

#include "game/audio/AudioManager.h"
#include "game/progress/GameManager.h"

namespace Game {

void GW_PLAY::OnEnable() {
    GameManager::gameState = GameState::PLAYING;
    if (AudioManager* audio = AudioManager::instance()) audio->PlayMusic(AudioClipType::BGM_InGame);
}

}  // namespace Game
