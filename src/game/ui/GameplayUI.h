// The play screen's labels, its two popups and the pause action.
#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace Engine {
class Text;
}  // namespace Engine

namespace Game {

class PopupPause;
class PopupWin;

class GameplayUI : public Engine::Component {
  public:
    static Engine::Ref<GameplayUI> instance;

    Engine::Ref<PopupWin> popupWin;
    Engine::Ref<PopupPause> popupPause;
    Engine::Ref<Engine::Text> tStage;  // stage number, written by the board controller
    Engine::Ref<Engine::Text> tMove;   // move counter, written by the board controller

    // Opens the pause popup while playing.
    void Pause();

    void Awake() override;
};

}  // namespace Game
