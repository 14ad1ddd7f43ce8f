// The win popup: opening it shows the solve's result and unlocks and saves the next level; next
// level, menu or level grid.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Game {

class GameplayControl;
class GW_SELECT_LEVEL;

class PopupWin : public Engine::Component {
  public:
    Engine::Ref<Engine::Text> tClear;   // authored text; the game does not write it
    Engine::Ref<Engine::Text> tStars;   // the solve's stars
    Engine::Ref<Engine::Text> tResult;  // moves, the shortest known solution, the level's best
    Engine::Ref<Engine::Text> tName;    // a generated stage's day or seed (to share and play again); else empty
    Engine::Ref<Engine::Button> bNext;
    Engine::Ref<Engine::Button> bMenu;
    Engine::Ref<Engine::Button> bSelectLevel;
    // Wired where the scene is built.
    Engine::Ref<GameplayControl> control;  // NEXT starts its next stage
    Engine::Ref<GW_SELECT_LEVEL> grid;     // LEVELS opens it on the page of the highest unlocked level

    void Next();
    void Menu();
    void SelectLevel();

    // Unlocks the level after the highest unlocked one when that one was just won; on the last
    // level it disables the next button instead. A generated stage unlocks nothing; after an endless
    // stage NEXT plays the run's next seed, after the day's stage there is no next.
    void OnEnable() override;

  private:
    void ShowResult();
};

}  // namespace Game
