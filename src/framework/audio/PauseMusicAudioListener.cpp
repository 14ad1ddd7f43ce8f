// Master volume silenced and restored on the ad manager's music messages.
#include "framework/audio/PauseMusicAudioListener.h"

#include "framework/audio/MusicPauseMessages.h"
#include "framework/core/MessageManager.h"
#include "platform/audio/AudioListener.h"

namespace Korvo {

// The first pause saves the master volume and mutes it, and the first unpause after it restores
// the level. The saved volume and the flag are static, so when several enabled instances get the
// same message, only the first one saves or restores.
void PauseMusicAudioListener::OnEnable() {
    MessageManager::main().AddObserver(kPauseMusicMessage,
                                       MessageObserver(this, &PauseMusicAudioListener::OnPauseMusic));
    MessageManager::main().AddObserver(kUnpauseMusicMessage,
                                       MessageObserver(this, &PauseMusicAudioListener::OnUnpauseMusic));
}

void PauseMusicAudioListener::OnDisable() {
    MessageManager::main().RemoveObserver(kPauseMusicMessage,
                                          MessageObserver(this, &PauseMusicAudioListener::OnPauseMusic));
    MessageManager::main().RemoveObserver(kUnpauseMusicMessage,
                                          MessageObserver(this, &PauseMusicAudioListener::OnUnpauseMusic));
}

void PauseMusicAudioListener::OnPauseMusic(const Message&) {
    // A second pause must not save the 0 the first one set.
    if (!korvoAudioPaused) {
        korvoAudioListenerVolume = Engine::AudioListener::volume();
        korvoAudioPaused = true;
    }
    // Runs on repeated pauses too, so a volume raised in the meantime is silenced again.
    Engine::AudioListener::SetVolume(0.0f);
}

void PauseMusicAudioListener::OnUnpauseMusic(const Message&) {
    // An unpause without a pause would otherwise apply the initial saved level of 0 and mute the
    // game.
    if (!korvoAudioPaused) return;
    Engine::AudioListener::SetVolume(korvoAudioListenerVolume);
    korvoAudioPaused = false;
}

}  // namespace Korvo
