// Marks an object that exists only in development builds: release builds destroy it when it starts.
#pragma once

#include "platform/objects/Component.h"

namespace Korvo {

class DebugOnlyObject : public Engine::Cloneable<DebugOnlyObject> {
  public:
    void Start() override;
};

}  // namespace Korvo
