// The play screen's labels and popups, written by the board controller, and the pause action.
#pragma once

#include "game/ui/PopupPause.h"
#include "game/ui/PopupWin.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Text.h"

namespace Game {

class GameplayUI : public Engine::Component {
  public:
    static Engine::Ref<GameplayUI> instance;

    Engine::Ref<PopupWin> popupWin;
    Engine::Ref<PopupPause> popupPause;
    Engine::Ref<Engine::Text> tStage;  // stage number
    Engine::Ref<Engine::Text> tMove;   // move counter

    // Opens the pause popup while playing.
    void Pause();

    void Awake() override { instance = this; }
};

}  // namespace Game
