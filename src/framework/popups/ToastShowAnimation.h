// The toast's show and hide animation behind its "show" switch: a short fade and slide of the panel.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"

namespace Korvo {

// Sits on the toast panel next to a CanvasGroup (without one it only slides). The panel's local
// position when first shown is its resting place; it rises into it and sinks out of it.
class ToastShowAnimation : public Engine::Component {
  public:
    float showSeconds = 0.25f;
    float hideSeconds = 0.5f;  // finishes well within the toast's 1 s of hiding
    float slideDistance = 60;  // canvas pixels below the resting place

    bool show() const { return _show; }
    void SetShow(bool show);

  private:
    bool _show = false;
    bool _restKnown = false;
    Engine::Vec3 _rest{};
};

}  // namespace Korvo
