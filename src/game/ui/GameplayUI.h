// The play screen's labels and popups, written by the board controller, and the pause action.
#pragma once

#include "game/ui/PopupPause.h"
#include "game/ui/PopupWin.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Text.h"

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
