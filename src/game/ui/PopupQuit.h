// The question the back key asks on the level grid before the app quits.
#pragma once

#include "platform/objects/Component.h"

namespace Engine {
class Object;
}

namespace Game {

class PopupQuit : public Engine::Component {
  public:
    void Open();  // shows the question
    void Yes();   // quits the app with exit code 0
    void No();    // closes the popup; also what back does to it
};

// The popup over `screen` (a screen's canvas), hidden until opened.
PopupQuit& BuildPopupQuit(Engine::Object& screen);

}  // namespace Game
