// The pause popup: continue playing, or leave for the level grid.
#pragma once

#include "platform/objects/Component.h"

namespace Game {

class PopupPause : public Engine::Component {
  public:
    void Continue();
    void Menu();
};

}  // namespace Game
