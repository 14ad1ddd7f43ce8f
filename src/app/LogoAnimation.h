// The logo's entrance: the maker's logo fades in, and its sound cue fires as it settles.
#pragma once

#include "framework/animation/AnimationCue.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Image.h"

namespace App {

class LogoAnimation : public Engine::Component {
  public:
    Engine::Ref<Engine::Image> logo;
    Engine::Ref<Korvo::AnimationCue> cue;
    float fadeSeconds = 0.8f;  // well inside the settings' animationTime (3 s by default)

    void Start() override;
};

}  // namespace App
