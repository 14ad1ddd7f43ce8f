// The question the back key asks on the level grid before the app quits.
#pragma once

#include "platform/objects/Component.h"

namespace Game {

class PopupQuit : public Engine::Component {
  public:
    void Yes();  // quits the app with exit code 0
    void No();   // closes the popup
};

}  // namespace Game
