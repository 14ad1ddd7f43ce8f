// [Game][Backend] The menu's leaderboard popup against a real local score server: the day's and the
// current level's top ten with the player's own row highlighted (below the ten when it ranks lower), and
// the name the player goes by; offline it says so.
#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>

#include "framework/core/MessageManager.h"
#include "framework/core/PlayerNameMessages.h"
#include "framework/core/SolveMessages.h"
#include "game/daily/Today.h"
#include "game/model/CivilDate.h"
#include "game/progress/GameManager.h"
#include "game/ui/PopupLeaderboard.h"
#include "platform/objects/Object.h"
#include "game/uikit/UiKit.h"
#include "support/BackEndFixture.h"
#include "support/LoopbackServer.h"
#include "support/ScoresServerProcess.h"

namespace {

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
    // Eleven others did better today; one did worse on level 3.
    httplib::Client other(scores.url());
    const auto rival = [&](const std::string& name, int level, int score) {
        const auto added = other.Post("/game/add_player",
                                      httplib::Params{{"gameID", "tileloop"}, {"playerID", ""}, {"name", name}});
        ASSERT_TRUE(added);
        const std::string id = added->body.substr(1, added->body.size() - 2);
        ASSERT_TRUE(other.Post("/game/add_score", httplib::Params{{"level", std::to_string(level)},
                                                                  {"score", std::to_string(score)},
                                                                  {"stars", "3"},
                                                                  {"gameID", "tileloop"},
                                                                  {"playerID", id}}));
    };
    for (int i = 1; i <= 11; ++i) rival("Rival " + std::to_string(i), today, 1000 - i);
    rival("Slow Snail 10", 3, 500);

    prefs.SetString(Korvo::PlayerNameMessages::kNamePref, "Brave Otter 42");
    StartedManager(scores.url());
    Frame();
    UntilAnswered();
    namespace Solved = Korvo::SolveMessages;
    for (const auto& [level, score] : {std::pair{today, 100}, std::pair{3, 1000}})
        Korvo::MessageManager::main().PostNotification(Solved::kStageSolved, nullptr,
                                                       Korvo::ParamMap{{std::string(Solved::kLevelKey), level},
                                                                       {std::string(Solved::kScoreKey), score},
                                                                       {std::string(Solved::kStarsKey), 1}});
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
    EXPECT_EQ(rows[0], "1.  Brave Otter 42   1000 ★☆☆");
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
    for (const std::string& url : {std::string(), "http://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort())}) {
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
