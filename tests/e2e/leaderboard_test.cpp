// [Game][Backend] The menu's leaderboard popup against a real local score server: the day's and the
// current level's top ten with the player's own row highlighted (below the ten when it ranks lower), and
// the name the player goes by; offline it says so.
#include <gtest/gtest.h>
#include <httplib.h>

#include <sqlite3.h>

#include <optional>

#include "framework/core/MessageManager.h"
#include "framework/core/PlayerNameMessages.h"
#include "framework/core/SolveMessages.h"
#include "game/daily/Today.h"
#include "game/model/CivilDate.h"
#include "game/model/ShiftText.h"
#include "game/progress/GameManager.h"
#include "game/ui/PopupLeaderboard.h"
#include "game/uikit/UiKit.h"
#include "platform/objects/Object.h"
#include "support/BackEndFixture.h"
#include "support/LoopbackServer.h"
#include "support/ScoresServerProcess.h"
#include "support/ShippedSolution.h"

namespace {

using Testing::ShippedSolution;

class LeaderboardTest : public Testing::BackEndFixture {
  protected:
    LeaderboardTest() {
        Game::GameManager::currentLevel = 3;
        board = &Game::BuildPopupLeaderboard(world.CreateObject("Canvas"));
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& row : board->tRows) rows.push_back(row->text);
        return rows;
    }
    // Index of the highlighted row, if one is.
    std::optional<std::size_t> Highlighted() const {
        for (std::size_t i = 0; i < board->tRows.size(); ++i)
            if (!board->tRows[i]->text.empty() && board->tRows[i]->color != Game::Ui::kInk) return i;
        return std::nullopt;
    }

    Game::PopupLeaderboard* board = nullptr;
};

#ifdef TILELOOP_SCORES_BINARY  // the reference server is built with the tools
TEST_F(LeaderboardTest, TheTopTenAndThePlayersOwnRowFromALocalServer) {
    Testing::ScoresServerProcess scores(dir / "scores.db");
    ASSERT_TRUE(scores.running()) << scores.output();
    const int today = Game::DateLevelId(Game::Today());
    // Eleven others did better today; one did worse on level 3. Their replayed solves go straight into the
    // server's file: replaying each through the server would need solves of the day's stage.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "scores.db").c_str(), &db), SQLITE_OK);
    const auto rival = [&](const std::string& name, int level, int score) {
        const std::string sql =
            "INSERT OR IGNORE INTO games (game_id) VALUES ('tileloop');"
            "INSERT INTO players (game_id, name, id_hash) VALUES ('tileloop', '" +
            name +
            "', randomblob(32));"
            "INSERT INTO scores (player, game_id, level, score, stars, achieved_at, verified, hinted) VALUES "
            "(last_insert_rowid(), 'tileloop', " +
            std::to_string(level) + ", " + std::to_string(score) + ", 3, 1, 1, 0);";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    };
    for (int i = 1; i <= 11; ++i) rival("Rival " + std::to_string(i), today, 1000 - i);
    rival("Slow Snail 10", 3, 500);
    sqlite3_close(db);

    prefs.SetString(Korvo::PlayerNameMessages::kNamePref, "Brave Otter 42");
    StartedManager(scores.url());
    Frame();
    UntilAnswered();
    namespace Solved = Korvo::SolveMessages;
    // Level 3 by its stored solution, which the server replays; the day's post carries no shifts, so it is
    // kept for the player's own row but never on the board.
    Korvo::MessageManager::main().PostNotification(Solved::kStageSolved, nullptr,
                                                   Korvo::ParamMap{{std::string(Solved::kLevelKey), today},
                                                                   {std::string(Solved::kScoreKey), 100},
                                                                   {std::string(Solved::kStarsKey), 1}});
    Korvo::MessageManager::main().PostNotification(
        Solved::kStageSolved, nullptr,
        Korvo::ParamMap{{std::string(Solved::kLevelKey), 3},
                        {std::string(Solved::kScoreKey), 1000},
                        {std::string(Solved::kStarsKey), 3},
                        {std::string(Solved::kShiftsKey), Game::FormatShifts(ShippedSolution(3))}});
    UntilAnswered();

    board->Open();
    UntilAnswered();
    EXPECT_EQ(board->tStatus->text, "");
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "1.  Rival 1   999 ★★★");
    EXPECT_EQ(rows[9], "10.  Rival 10   990 ★★★");
    EXPECT_EQ(rows[10], "12.  Brave Otter 42   100 ★☆☆");  // below the ten, in its own row
    EXPECT_EQ(Highlighted(), 10u);

    board->ShowLevel();
    UntilAnswered();
    rows = Rows();
    EXPECT_EQ(rows[0], "1.  Brave Otter 42   1000 ★★★");
    EXPECT_EQ(rows[1], "2.  Slow Snail 10   500 ★★★");
    EXPECT_EQ(rows[2], "");
    EXPECT_EQ(rows[10], "");
    EXPECT_EQ(Highlighted(), 0u);
}
#endif

TEST(LeaderboardLine, ARowNamesItsRankNameScoreStarsAndAHint) {
    EXPECT_EQ(Game::LeaderboardLine({1, "Ada", 1000, 3, true}), "1.  Ada   1000 ★★★ (hint)");
    EXPECT_EQ(Game::LeaderboardLine({12, "", 100, 1}), "12.  (no name)   100 ★☆☆");
}

TEST_F(LeaderboardTest, OfflineItSaysSo) {
    for (const std::string& url :
         {std::string(), "http://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort())}) {
        SCOPED_TRACE(url);
        auto& manager = StartedManager(url);
        Frame();
        board->Open();
        UntilAnswered();
        EXPECT_EQ(board->tStatus->text, "Offline: the leaderboard needs a connection");
        for (const std::string& row : Rows()) EXPECT_EQ(row, "");
        board->Close();
        world.Destroy(manager.object());
        Frame();
    }
}

}  // namespace
