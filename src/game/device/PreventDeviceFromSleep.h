// Keeps the device's screen awake while the game runs.
#pragma once

#include "platform/objects/Component.h"

namespace Game {

class PreventDeviceFromSleep : public Engine::Component {
  public:
    void Awake() override;
};

}  // namespace Game
