// The win popup: unlocks and saves the next level when it opens; next level, menu or level grid.
#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Game {

class PopupWin : public Engine::Component {
  public:
    Engine::Ref<Engine::Text> tClear;  // authored text; the game does not write it
    Engine::Ref<Engine::Button> bNext;
    Engine::Ref<Engine::Button> bMenu;
    Engine::Ref<Engine::Button> bSelectLevel;

    void Next();
    void Menu();
    void SelectLevel();

    void OnEnable() override;
};

}  // namespace Game
