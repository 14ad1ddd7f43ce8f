// A popup as large as its screen allows: on a landscape phone its controls reach a finger's size.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"

namespace Game::Ui {

// Grows a layer that holds a centred panel of `panel` canvas pixels (a popup, stretched over its parent)
// about its centre, on a screen with room to spare (a landscape window, where the reference canvas is a
// strip 1920 tall), to the largest size at which the panel still fits with `margin` canvas pixels around
// it and clear of the banner's strip, at most `maxZoom`. On a portrait screen it keeps the authored look. It owns the
// object's localScale x and y.
class PanelZoom : public Engine::Cloneable<PanelZoom> {
  public:
    Engine::Vec2 panel{};
    float margin = 40;
    float maxZoom = 1.8f;

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    void Fit();
};

}  // namespace Game::Ui
