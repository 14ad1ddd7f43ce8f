// Hook the logo animation calls at the moment its sound belongs.
#pragma once

#include <span>

#include "platform/audio/AudioSource.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Korvo {

class AnimationCue : public Engine::Cloneable<AnimationCue> {
  public:
    Engine::Ref<Engine::AudioSource> logoSound;

    // Plays logoSound; nothing when none is set. Also callable by name ("PlayLogoSound") with Invoke.
    void PlayLogoSound();

    std::span<const Engine::NamedMethod> InvokableMethods() const override;
};

}  // namespace Korvo
