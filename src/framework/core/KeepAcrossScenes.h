// Placed by scene data: marks its object to survive scene changes once it starts.
#pragma once

#include "platform/objects/Component.h"

namespace Korvo {

class KeepAcrossScenes : public Engine::Component {
  public:
    void Start() override;
};

}  // namespace Korvo
