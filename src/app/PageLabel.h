// Shows the level grid's page as "page / pages" and dims the paging buttons at either end.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Game {
class GW_SELECT_LEVEL;
}

namespace App {

class PageLabel : public Engine::Component {
  public:
    Engine::Ref<Game::GW_SELECT_LEVEL> grid;  // the grid whose page it shows
    Engine::Ref<Engine::Text> label;
    Engine::Ref<Engine::Button> back;
    Engine::Ref<Engine::Button> next;

    void LateUpdate() override;

  private:
    int _shownPage = -1;
    int _shownPages = -1;
};

}  // namespace App
