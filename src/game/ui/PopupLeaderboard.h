// The leaderboard popup of the menu: today's stage or the current level, its top rows from the score
// back-end ("BackEndManager.FetchLeaderboard" / "BackEndManager.Leaderboard"), the player's own row
// highlighted (below the top ones when it ranks lower); offline it says so.
#pragma once

#include <vector>

#include "framework/core/LeaderboardMessages.h"
#include "framework/core/Message.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Text.h"

namespace Engine {
class Object;
}

namespace Game {

class PopupLeaderboard : public Engine::Component {
  public:
    Engine::Ref<Engine::Text> tTitle;   // which board: the day or the level
    Engine::Ref<Engine::Text> tToday, tLevel;  // the tabs; the one on show in ink, the other greyed
    Engine::Ref<Engine::Text> tStatus;  // loading, offline, no scores yet; empty while rows show
    std::vector<Engine::Ref<Engine::Text>> tRows;  // kTopRows + 1: the last holds the player's lower row

    void Open();         // shows today's board
    void ShowToday();    // the day's stage (its level id)
    void ShowLevel();    // the current level
    void Close();        // also what back does
    int level() const { return _level; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Ask(int level);
    void OnBoard(const Korvo::Message& message);
    void Show(const std::vector<Korvo::LeaderboardRow>& rows, const Korvo::LeaderboardRow& own);
    void ClearRows();
    void MarkTab(bool today);

    Korvo::MessageObserver _observer{this, &PopupLeaderboard::OnBoard};
    int _level = 0;
};

// The popup over `screen` (a screen's canvas), hidden until opened.
PopupLeaderboard& BuildPopupLeaderboard(Engine::Object& screen);

// One row as shown: "3.  Brave Otter 42   900 ★★☆", with "(hint)" after a solve that showed hints.
std::string LeaderboardLine(const Korvo::LeaderboardRow& row);

}  // namespace Game
