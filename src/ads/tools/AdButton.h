// A button shown only while a rewarded video can be shown: checks when it starts and every 0.2 s after.
// Hiding goes through a CanvasGroup on the button's object (invisible, untouchable) rather than
// deactivating it, so the check loop, which lives on that object, keeps running while hidden.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Task.h"

namespace Korvo {

class AdButton : public Engine::Cloneable<AdButton> {
  public:
    static constexpr float kCheckSeconds = 0.2f;

    bool shown() const { return _shown; }

    void Start() override;

  private:
    Engine::Task CheckLoop();
    void Show(bool on);

    bool _shown = true;
};

}  // namespace Korvo
