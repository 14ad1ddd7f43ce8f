// Keyboard and back-key play: the back key steps out of whatever is open, arrows and Shift+arrows
// move the board's cursor and its line, U, R and H are undo, replay and hint.
#pragma once

#include "game/ui/PopupQuit.h"
#include "platform/input/Key.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Game {

// On an object that stays active through the whole game scene.
class KeyboardShortcuts : public Engine::Component {
  public:
    Engine::Ref<PopupQuit> popupQuit;  // asked before quitting from the level grid

    void Update() override;

    // Escape or the back key: closes the quit question, the large target, the tutorial picture, the pause popup or
    // the win popup (to the level grid), in that order; otherwise pauses a running level, or asks
    // before quitting from the level grid.
    void Back();

  private:
    void PlayKey(Engine::KeyPress press);
};

}  // namespace Game
