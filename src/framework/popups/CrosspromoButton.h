// Button action that opens the cross-promotion popup when the rate settings allow it.
#pragma once

#include "platform/objects/Component.h"

namespace Korvo {

class CrosspromoButton : public Engine::Cloneable<CrosspromoButton> {
  public:
    // Bound to a button's click.
    void buttonAction();
};

}  // namespace Korvo
