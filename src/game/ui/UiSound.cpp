// SE_Enter for button actions.
#include "game/ui/UiSound.h"

#include "game/audio/AudioManager.h"

namespace Game {

void PlayEnterSound() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(AudioClipType::SE_Enter);
}

}  // namespace Game
