// Keyboard and back-key play: the back key goes to the window manager (the top cover, else the open
// screen), arrows and Shift+arrows move the board's cursor and its line, U, R and H are undo, replay
// and hint.
#pragma once

#include "platform/input/Key.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Game {

class GameplayControl;

// On an object that stays active through the whole game scene.
class KeyboardShortcuts : public Engine::Component {
  public:
    Engine::Ref<GameplayControl> control;  // the board the play keys move

    void Update() override;

  private:
    void PlayKey(Engine::KeyPress press);
};

}  // namespace Game
