// The win popup: it shows the solve's result as the solve's owner recorded it (the next level was
// unlocked and saved at the win); next level, menu or level grid. With a score back-end, the player's
// rank on the level shows once the back-end has told it ("BackEndManager.Rank", which may come before
// or after the popup opens).
#pragma once

#include "framework/core/Message.h"
#include "game/uikit/ToastAction.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Game {

class GameplayControl;
class GW_SELECT_LEVEL;

class PopupWin : public Engine::Component {
  public:
    Engine::Ref<Engine::Text> tClear;      // authored text; the game does not write it
    Engine::Ref<Engine::Text> tStars;      // the solve's stars
    Engine::Ref<Engine::Object> hintMark;  // a small bulb beside the stars of a hinted solve
    Engine::Ref<Engine::Text> tResult;     // moves, the shortest known solution, the level's best
    Engine::Ref<Engine::Text> tRank;       // the player's rank on the level; empty offline
    Engine::Ref<Engine::Text> tName;       // a generated stage's day or seed (to share and play again); else empty
    Engine::Ref<Engine::Button> bNext;
    Engine::Ref<Engine::Button> bMenu;
    Engine::Ref<Engine::Button> bSelectLevel;  // a shipped level's; a generated stage shows bShare there
    Engine::Ref<Engine::Button> bShare;
    // Wired where the scene is built.
    Engine::Ref<GameplayControl> control;  // NEXT starts its next stage
    Engine::Ref<GW_SELECT_LEVEL> grid;     // LEVELS opens it on the page of the highest unlocked level
    Ui::ToastAction showToast;             // where SHARE says what became of the text

    void Next();
    void Menu();
    void SelectLevel();
    // The generated stage's result to the share sheet or the clipboard (IShareService); a toast says which.
    void Share();

    // Shows the result; on the last level the next button is disabled. After an endless stage NEXT
    // plays the run's next seed, after the day's stage there is no next.
    void OnEnable() override;
    void OnDestroy() override;
    // Called by the builder: ranks are heard while the popup is closed too.
    void ListenForRanks();

  private:
    void ShowResult();
    void ShowRank();
    void OnRank(const Korvo::Message& message);

    Korvo::MessageObserver _rankObserver{this, &PopupWin::OnRank};
    int _rankLevel = 0;  // the level _rank is for; 0 for none
    int _rank = 0;
};

}  // namespace Game
