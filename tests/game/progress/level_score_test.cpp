// [LevelScore] Score and stars of a solved level, and the solve reaching the bus for the back-end:
// one message with what earned them (the kept shifts) and the hint steps shown.
#include <gtest/gtest.h>

#include "framework/core/MessageManager.h"
#include "framework/core/SolveMessages.h"
#include "game/model/SolveScore.h"
#include "game/progress/GameManager.h"
#include "support/GameFixture.h"

namespace {

TEST(LevelScoreTest, FewerMovesEarnMore) {
    struct Case {
        int moves, shortest, score, stars;
    };
    // Score falls in proportion to the moves: 5 moves against a shortest of 2 give 1000 * 2 / 5 =
    // 400. It stays between 100 and 1000, so 3 of 4 earns no bonus and the largest int still gets
    // 100. Two moves over the shortest keep two stars, three over leave one.
    const Case cases[] = {
        {1, 1, 1000, 3},  {3, 4, 1000, 3}, {2, 1, 500, 2},  {4, 2, 500, 2},           {5, 2, 400, 1},
        {100, 1, 100, 1}, {0, 0, 1000, 3}, {1, 0, 1000, 2}, {2147483647, 12, 100, 1},
    };
    for (const Case& c : cases) {
        const Game::LevelScore s = Game::ScoreOfSolve(c.moves, c.shortest);
        EXPECT_EQ(s.score, c.score) << c.moves << " of " << c.shortest;
        EXPECT_EQ(s.stars, c.stars) << c.moves << " of " << c.shortest;
    }
}

class LevelScoreReportTest : public Testing::GameFixture {};

TEST_F(LevelScoreReportTest, ASolvedLevelPostsItsScoreForTheBackEnd) {
    // Holds copies, so the checks can read the parameters after the drags are done.
    std::vector<Korvo::ParamMap> posted;
    const Korvo::MessageObserver observer(this, "scores", [&posted](const Korvo::Message& m) {
        if (m.data) posted.push_back(*m.data);
    });
    Korvo::MessageManager::main().AddObserver(Korvo::SolveMessages::kStageSolved, observer);
    // One solution step makes the shortest count 1; the stage must be written before StartPlay.
    stage.steps = {{"right", 1, 1, 0}};
    WriteStage(1, stage);
    StartPlay();
    Frame();
    Drag(3, 2, {0.3f, 0});  // a move that shifts nothing
    Drag(3, 1, {1, 0});
    // The callback refers to the local vector, so it must be gone before an ASSERT can leave the
    // test.
    Korvo::MessageManager::main().RemoveObserver(Korvo::SolveMessages::kStageSolved, observer);

    ASSERT_EQ(Game::GameManager::gameState, Game::GameState::WIN);
    ASSERT_EQ(posted.size(), 1u);
    const Game::LevelScore expected = Game::ScoreOfSolve(1, 1);
    EXPECT_EQ(Korvo::ParamAs<int>(posted[0], "level"), 1);
    EXPECT_EQ(Korvo::ParamAs<int>(posted[0], "score"), expected.score);
    EXPECT_EQ(Korvo::ParamAs<int>(posted[0], "stars"), expected.stars);
    EXPECT_EQ(Korvo::ParamAs<int>(posted[0], "moves"), 1);
    // Rows count from zero here, so row 1 pulled one cell right reads r0+1.
    EXPECT_EQ(Korvo::ParamAs<std::string>(posted[0], "shifts"), "r0+1");
    EXPECT_EQ(Korvo::ParamAs<int>(posted[0], "hints"), 0);
}

}  // namespace
