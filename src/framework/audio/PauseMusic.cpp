// Sound source pause and resume on the ad manager's music messages.
#include "framework/audio/PauseMusic.h"

#include "framework/audio/MusicPauseMessages.h"
#include "framework/core/MessageManager.h"
#include "platform/objects/Object.h"

namespace Korvo {

// Looks up the sound source once, at creation, and pauses or resumes it on two bus messages while
// the component is enabled.
void PauseMusic::Awake() {
    if (auto* source = object().GetComponent<Engine::AudioSource>()) audioSource = source;
}

void PauseMusic::OnEnable() {
    MessageManager::main().AddObserver(kPauseMusicMessage, MessageObserver(this, &PauseMusic::OnPauseMusic));
    MessageManager::main().AddObserver(kUnpauseMusicMessage, MessageObserver(this, &PauseMusic::OnUnpauseMusic));
}

void PauseMusic::OnDisable() {
    // Removal finds the registered observer by receiver and method, so these pairs must match the
    // ones in OnEnable.
    MessageManager::main().RemoveObserver(kPauseMusicMessage, MessageObserver(this, &PauseMusic::OnPauseMusic));
    MessageManager::main().RemoveObserver(kUnpauseMusicMessage, MessageObserver(this, &PauseMusic::OnUnpauseMusic));
}

void PauseMusic::OnPauseMusic(const Message&) {
    // The object may have no sound source, in which case the message is ignored.
    if (audioSource) audioSource->Pause();
}

void PauseMusic::OnUnpauseMusic(const Message&) {
    if (audioSource) audioSource->UnPause();
}

}  // namespace Korvo
