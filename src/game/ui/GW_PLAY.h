// The play screen: entering it starts play and the level music.
#pragma once

#include "platform/objects/Component.h"

namespace Game {

class GW_PLAY : public Engine::Component {
  public:
    void OnEnable() override;
};

}  // namespace Game
