// Pauses the sound source on its own object while a full-screen ad plays.
#pragma once

#include "framework/core/Message.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Korvo {

class PauseMusic : public Engine::Cloneable<PauseMusic> {
  public:
    Engine::Ref<Engine::AudioSource> audioSource;  // taken from the own object when created; may be none

    void Awake() override;
    // Observers exist only while the component is active.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnPauseMusic(const Message& message);
    void OnUnpauseMusic(const Message& message);
};

}  // namespace Korvo
