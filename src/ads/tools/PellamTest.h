// Development-only button that opens the first adapter's mediation test; release builds drop its object.
#pragma once

#include "platform/objects/Component.h"

namespace Korvo {

class PellamTest : public Engine::Cloneable<PellamTest> {
  public:
    void Start() override;
    void OnButtonClick();
};

}  // namespace Korvo
