// A button that cannot be pressed looks it as a whole: its icon and label fade with its face.
#pragma once

#include "platform/objects/Component.h"

namespace Game::Ui {

// Fades the CanvasGroup on its object while the Button there is not interactable. The button's own
// tint reaches only its face; the icon and label above it would stay bright and look pressable.
class DisabledLook : public Engine::Cloneable<DisabledLook> {
  public:
    static constexpr float kDisabledAlpha = 0.45f;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }

  private:
    void Apply();
};

}  // namespace Game::Ui
