// Forces the master volume to 0 while a full-screen ad plays and restores the level saved at the first pause.
#pragma once

#include "framework/core/Message.h"
#include "platform/objects/Component.h"

namespace Korvo {

// The state is shared by every instance, so several listeners in a scene pause and restore once.
class PauseMusicAudioListener : public Engine::Cloneable<PauseMusicAudioListener> {
  public:
    static inline float korvoAudioListenerVolume = 0.0f;  // master volume saved at the last pause
    static inline bool korvoAudioPaused = false;          // master volume is forced to 0

    // Observers exist only while the component is active.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnPauseMusic(const Message& message);
    void OnUnpauseMusic(const Message& message);
};

}  // namespace Korvo
