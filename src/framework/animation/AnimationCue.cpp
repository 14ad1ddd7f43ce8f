// Logo sound cue.
#include "framework/animation/AnimationCue.h"

#include <array>

namespace Korvo {

// Plays the logo's sound when called directly or through the name that InvokableMethods publishes.
void AnimationCue::PlayLogoSound() {
    if (logoSound) logoSound->Play();
}

std::span<const Engine::NamedMethod> AnimationCue::InvokableMethods() const {
    // Static because the returned span points into this array after the call ends.
    static constexpr std::array methods{Engine::Method<&AnimationCue::PlayLogoSound>("PlayLogoSound")};
    return methods;
}

}  // namespace Korvo
