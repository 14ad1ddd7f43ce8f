// [Game][Backend] The win popup shows the player's rank on the level from a real local score server,
// asked for once the solve's score has landed; offline it shows none.
#include <gtest/gtest.h>
#include <httplib.h>

#include "game/progress/GameManager.h"
#include "framework/core/MessageManager.h"
#include "framework/core/SolveMessages.h"
#include "game/model/SolveScore.h"
#include "game/ui/PopupWin.h"
#include "platform/ui/Text.h"
#include "support/BackEndFixture.h"
#include "support/ScoresServerProcess.h"

namespace {

class WinRankTest : public Testing::BackEndFixture {
  protected:
    WinRankTest() {
        Game::GameManager::currentLevel = 4;
        Engine::Object& popup = world.CreateObject("PopupWin");
        win = &popup.AddComponent<Game::PopupWin>();
        win->tRank = &world.CreateObject("Rank").AddComponent<Engine::Text>();
        win->ListenForRanks();
        popup.SetActive(false);
    }

    // As the game's solve owner posts a win: `moves` kept against `shortest`.
    static void PostSolve(int level, int moves, int shortest) {
        namespace Solved = Korvo::SolveMessages;
        const Game::LevelScore earned = Game::ScoreOfSolve(moves, shortest);
        Korvo::MessageManager::main().PostNotification(Solved::kStageSolved, nullptr,
                                                       Korvo::ParamMap{{std::string(Solved::kLevelKey), level},
                                                                       {std::string(Solved::kScoreKey), earned.score},
                                                                       {std::string(Solved::kStarsKey), earned.stars}});
    }

    Game::PopupWin* win = nullptr;
};

#ifdef TILELOOP_SCORES_BINARY  // the reference server is built with the tools
TEST_F(WinRankTest, TheRankFromALocalServerShowsOnTheWinPopup) {
    Testing::ScoresServerProcess scores(dir / "scores.db");
    ASSERT_TRUE(scores.running()) << scores.output();
    // Someone else already did better on level 4.
    httplib::Client other(scores.url());
    const auto added = other.Post("/game/add_player", httplib::Params{{"gameID", "tileloop"}, {"playerID", ""}});
    ASSERT_TRUE(added);
    const std::string rival = added->body.substr(1, added->body.size() - 2);
    ASSERT_TRUE(other.Post(
        "/game/add_score",
        httplib::Params{
            {"level", "4"}, {"score", "1000"}, {"stars", "3"}, {"gameID", "tileloop"}, {"playerID", rival}}));
    StartedManager(scores.url());
    Frame();
    UntilAnswered();  // the game and the player are registered

    PostSolve(4, 3, 2);  // as the game does on a win: a score below the rival's
    UntilAnswered();
    win->object().SetActive(true);  // the popup opens after the rank came
    EXPECT_EQ(win->tRank->text, "Rank 2");

    // The popup of another level shows no rank of level 4.
    win->object().SetActive(false);
    Game::GameManager::currentLevel = 5;
    win->object().SetActive(true);
    EXPECT_EQ(win->tRank->text, "");
}
#endif

TEST_F(WinRankTest, OfflineTheWinPopupShowsNoRank) {
    StartedManager("");  // no back-end configured: idle
    Frame();
    PostSolve(4, 3, 2);
    UntilAnswered();
    win->object().SetActive(true);
    EXPECT_EQ(win->tRank->text, "");
    EXPECT_EQ(http.InFlight(), 0u);
}

}  // namespace
