// The main menu screen: title music, and the play action that opens the level grid.
#pragma once

#include "platform/objects/Component.h"

namespace Game {

class GW_MENU : public Engine::Component {
  public:
    void Play();

    void OnEnable() override;
};

}  // namespace Game
