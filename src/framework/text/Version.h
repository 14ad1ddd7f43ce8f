// Shows the app's version ("v1.0.0 ") on the text label of its own object.
#pragma once

#include "platform/objects/Component.h"

namespace Korvo {

class Version : public Engine::Cloneable<Version> {
  public:
    void Start() override;
};

}  // namespace Korvo
