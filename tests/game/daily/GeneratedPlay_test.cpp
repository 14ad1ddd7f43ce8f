// [Daily] A generated stage on the play screen: undo as on a shipped level, the win recorded as the day's
// best (not the shipped levels'), and its result posted for the score back-end under the day's level id.
#include "game/daily/GeneratedPlay.h"

#include <gtest/gtest.h>

#include "framework/core/MessageManager.h"
#include "framework/core/SolveMessages.h"
#include "game/daily/DailyRecord.h"
#include "game/model/StageParser.h"
#include "game/progress/GameManager.h"
#include "support/GameFixture.h"

namespace {

class GeneratedPlayTest : public Testing::GameFixture {
  protected:
    ~GeneratedPlayTest() override { Game::GeneratedPlay::End(); }
};

TEST_F(GeneratedPlayTest, TheDaysStageIsPlayedRecordedAndPostedUnderTheDaysId) {
    stage.steps = {{"right", 1, 1, 0}};
    Game::GeneratedStageInfo info;
    info.kind = Game::GeneratedKind::Daily;
    info.date = {2027, 1, 4};
    info.stage = *Game::ParseStage(stage.ToJson()).value;
    Game::GeneratedPlay::Begin(info);
    std::vector<Korvo::ParamMap> posted;
    const Korvo::MessageObserver observer(this, "scores", [&posted](const Korvo::Message& m) {
        if (m.data) posted.push_back(*m.data);
    });
    Korvo::MessageManager::main().AddObserver(Korvo::SolveMessages::kStageSolved, observer);

    StartPlay(7);  // no stage file for level 7: the generated stage is played
    Frame();
    EXPECT_EQ(stageLabel->text, "01-04");
    const Game::BoardModel start = control().ShownBoard();
    Drag(3, 2, {1, 0});  // a wrong move, taken back
    EXPECT_NE(control().ShownBoard(), start);
    control().Undo();
    EXPECT_EQ(control().ShownBoard(), start);
    DragStep(stage.steps[0]);
    Korvo::MessageManager::main().RemoveObserver(Korvo::SolveMessages::kStageSolved, observer);

    ASSERT_EQ(Game::GameManager::gameState, Game::GameState::WIN);
    // As on a shipped level, the undone slip costs nothing: one move kept of two made.
    const Game::LevelResult result{1, 1, Game::StarsFor(1, 1), 2};
    EXPECT_EQ(Game::GameManager::lastResult, result);
    const std::optional<Game::LevelResult> best = Game::DailyRecord::LoadResults().Best(120822);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->moves, result.moves);
    EXPECT_EQ(best->stars, result.stars);
    EXPECT_FALSE(Game::GameManager::bestResults.Best(7)) << "a shipped level's best is not touched";
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(Korvo::ParamAs<int>(posted[0], "level"), 120822);
    EXPECT_EQ(Korvo::ParamAs<int>(posted[0], "stars"), result.stars);
}

}  // namespace

namespace {

// Daily and endless wins are paced by their own number in the run, not by the last shipped level played.
TEST(GeneratedPlayPacingTest, GeneratedStagesArePacedByTheirOwnNumberAndShippedLevelsByTheirs) {
    Game::GameManager::currentLevel = 6;
    EXPECT_EQ(Game::GeneratedPlay::AdPacingLevel(), 6);
    Game::GeneratedPlay::Begin({});
    const int first = Game::GeneratedPlay::AdPacingLevel();
    EXPECT_GE(first, 1);
    Game::GeneratedPlay::Begin({});
    EXPECT_EQ(Game::GeneratedPlay::AdPacingLevel(), first + 1);
    Game::GeneratedPlay::End();
    EXPECT_EQ(Game::GeneratedPlay::AdPacingLevel(), 6);
    Game::GameManager::currentLevel = 1;
}

}  // namespace
