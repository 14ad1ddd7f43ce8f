// Title music once the audio player is up.
#include "game/ui/TitleMusic.h"

#include "game/audio/AudioManager.h"

namespace Game {

Engine::Task PlayTitleMusicWhenAudioIsReady() {
    while (!AudioManager::instance()) co_await Engine::EndOfFrame{};
    AudioManager::instance()->PlayMusic(AudioClipType::BGM_TItle);
}

}  // namespace Game
