// One button of the level grid: shows its level of the current page as locked, unlocked or cleared.
#pragma once

#include "game/uikit/ToastAction.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Engine {
class Object;
class Text;
}  // namespace Engine

namespace Game {

class LevelButton : public Engine::Component {
  public:
    static constexpr float kLockedToastSeconds = 2.0f;

    Engine::Ref<Engine::Text> tLevel;    // the level number, locked or not
    Engine::Ref<Engine::Text> tStars;    // the best solve's stars; empty until solved
    Engine::Ref<Engine::Object> oClear;  // cleared mark
    Engine::Ref<Engine::Object> oLock;   // lock mark
    int level = 0;                       // the level it stands for on the current page
    Ui::ToastAction showToast;           // from its grid: where the locked message shows

    int id() const { return _id; }  // place on a page, 1 ... 16
    void SetId(int value) { _id = value; }

    // Refreshes level, label and marks for the grid's page (0-based) and the highest unlocked level;
    // a button past the last level is hidden.
    void InitLevel(int page);
    // Opens the play screen on this level; a locked button tells which level opens it (a toast).
    void Click();

  private:
    int _id = 0;
};

}  // namespace Game
