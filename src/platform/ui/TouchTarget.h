// A control never smaller than a fingertip, whatever the canvas's scale.
#pragma once

#include "platform/objects/Component.h"

namespace Engine {

// The smallest side of a control a finger hits reliably, in logical screen pixels (CSS px in the browser,
// points on a phone): the phones' own guidelines ask 44 to 48.
inline constexpr float kFingerPixels = 44;

// Grows its control (and what is on it) about its pivot until its shorter side reaches `minSide` logical
// pixels, on a canvas scaled down for a small or wide screen; at the reference scale it changes nothing.
// It owns the object's localScale x and y.
class TouchTarget : public Cloneable<TouchTarget> {
  public:
    float minSide = kFingerPixels;

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    void Fit();
};

}  // namespace Engine
