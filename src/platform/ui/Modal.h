// Puts its object on the world's modal stack while the object is shown (see ModalStack).
#pragma once

#include <utility>

#include "platform/input/ModalStack.h"
#include "platform/objects/Component.h"

namespace Engine {

// On a popup's or dialog's root; the back action is what the back key does to it (none: back leaves
// it open, while the stack still keeps everything under it from keys and drags).
class Modal : public Component {
  public:
    Modal() = default;
    explicit Modal(ModalStack::BackAction onBack) : onBack(std::move(onBack)) {}

    ModalStack::BackAction onBack;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
