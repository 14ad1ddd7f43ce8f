// Logo fade-in with the sound cue at its end.
#include "app/LogoAnimation.h"

#include "platform/world/World.h"

namespace App {

void LogoAnimation::Start() {
    if (!logo) return;
    logo->SetAlpha(0);
    world().tweens().Fade(*logo, 1.0f, fadeSeconds).SetEase(Engine::Ease::OutCubic).OnComplete([cue = cue] {
        if (cue) cue->PlayLogoSound();
    });
}

}  // namespace App
