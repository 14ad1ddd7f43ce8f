// [GameplayControl][Hint] Hints: restoring the hinted state, showing two steps per press, taking back wrong
// moves.
#include <gtest/gtest.h>

#include "game/progress/GameManager.h"
#include "support/GameFixture.h"

namespace {

using Engine::Vec2;
using Game::BoardModel;

// The fixture's stage: right 1 on row 1, down 2 on column 3, left 1 on row 2, up 1 on column 5.
class HintTest : public Testing::GameFixture {
  protected:
    void SetUp() override {
        StartPlay();
        Frame();
    }
    void DoStep(int index) {
        switch (index) {
            case 0:
                Drag(3, 1, {1, 0});
                break;
            case 1:
                Drag(3, 3, {0, -2});
                break;
            case 2:
                Drag(3, 2, {-1, 0});
                break;
            case 3:
                Drag(5, 3, {0, 1});
                break;
        }
        Run(0.3f);  // the task notices within 0.1 s
    }
    BoardModel AfterSteps(int count) const {
        BoardModel board = stage.start;
        for (int i = 0; i < count; ++i) board.Apply(stage.steps[static_cast<std::size_t>(i)]);
        return board;
    }
    Engine::Vec3 DotPosition() const { return area.hintDot->position(); }
};

TEST_F(HintTest, FirstPressAfterMovesRestartsAndShowsTwoSteps) {
    Drag(2, 4, {1, 0});
    ASSERT_EQ(control().moveCount(), 1);
    Press(*area.hint);
    Frame();
    EXPECT_TRUE(log.Contains("Undo startGame "));
    EXPECT_EQ(control().ShownBoard(), stage.start);
    EXPECT_TRUE(control().hints().isHinting());
    EXPECT_EQ(control().hints().startBlockXY(), (Vec2{1, 1}));
    EXPECT_EQ(control().hints().endBlockXY(), (Vec2{2, 1}));
    // The dot glides from the start tile towards the end tile, over and over.
    const Engine::Vec3 from = TileAt(1, 1)->object().position();
    Run(0.5f);
    EXPECT_GT(DotPosition().x, from.x + 0.2f);
    EXPECT_NEAR(DotPosition().y, from.y, 1e-4f);

    DoStep(0);
    EXPECT_EQ(control().hints().hintCount(), 1);
    EXPECT_EQ(control().hints().startBlockXY(), (Vec2{3, 1}));
    EXPECT_EQ(control().hints().endBlockXY(), (Vec2{3, 3}));
    EXPECT_TRUE(log.ContainsPart("Distance = 0"));
    DoStep(1);
    EXPECT_EQ(control().hints().hintCount(), 2);
    EXPECT_FALSE(control().hints().isHinting());
    EXPECT_EQ(DotPosition(), Game::HintGuide::kHintDotParking);
}

TEST_F(HintTest, SecondPressRestoresTheHintSnapshotAndShowsTheNextSteps) {
    Press(*area.hint);
    EXPECT_EQ(control().ShownBoard(), stage.start);  // no move yet: no restart
    DoStep(0);
    DoStep(1);
    Drag(1, 5, {1, 0});  // a move after the hint ended
    Press(*area.hint);
    Frame();
    EXPECT_TRUE(log.Contains("Undo last hint "));
    EXPECT_EQ(control().ShownBoard(), AfterSteps(2));
    EXPECT_TRUE(control().undoHistory().empty());
    EXPECT_EQ(control().hints().startBlockXY(), (Vec2{7, 2}));  // "left": the right border tile of row 2
    EXPECT_EQ(control().hints().endBlockXY(), (Vec2{6, 2}));
    DoStep(2);
    EXPECT_EQ(control().hints().startBlockXY(), (Vec2{5, 7}));  // "up": the bottom border tile of column 5
    EXPECT_EQ(control().hints().endBlockXY(), (Vec2{5, 6}));
    DoStep(3);
    EXPECT_EQ(control().hints().hintCount(), 4);
    EXPECT_EQ(Game::GameManager::gameState, Game::GameState::WIN);
}

TEST_F(HintTest, WrongMoveIsTakenBackAndTheStepStaysOnShow) {
    Press(*area.hint);
    DoStep(0);
    const BoardModel hinted = control().ShownBoard();
    Drag(2, 4, {-1, 0});
    EXPECT_EQ(control().ShownBoard(), hinted);
    EXPECT_TRUE(control().hints().isHinting());
    EXPECT_EQ(control().hints().hintCount(), 1);
    EXPECT_EQ(control().hints().startBlock().get(), TileAt(3, 1));
    DoStep(1);  // the same step still completes
    EXPECT_EQ(control().hints().hintCount(), 2);

    // Without a hint snapshot the oldest undo snapshot (the board when the hint began) is used.
    control().StartNewGame();
    Frame();
    Press(*area.hint);
    Drag(4, 4, {0, 1});
    EXPECT_EQ(control().ShownBoard(), stage.start);
}

TEST_F(HintTest, AllStepsDoneShowsNothing) {
    Press(*area.hint);
    DoStep(0);
    DoStep(1);
    Press(*area.hint);
    DoStep(2);
    DoStep(3);
    Game::GameManager::gameState = Game::GameState::PLAYING;
    Drag(2, 2, {1, 0});
    Press(*area.hint);
    Frame();
    EXPECT_EQ(control().ShownBoard(), AfterSteps(4));
    EXPECT_FALSE(control().hints().isHinting());
    EXPECT_EQ(DotPosition(), Game::HintGuide::kHintDotParking);
}

TEST_F(HintTest, PressDuringAHintEndsTheRunningOneFirst) {
    Press(*area.hint);
    Run(0.3f);
    Press(*area.hint);
    Run(0.3f);
    DoStep(0);
    DoStep(1);
    // One task counted the two steps; a second one would still be waiting for its own second step.
    EXPECT_FALSE(control().hints().isHinting());
    EXPECT_EQ(world.scheduler().RunningCount(), 0);
}

TEST_F(HintTest, OnlyWhilePlaying) {
    Game::GameManager::gameState = Game::GameState::PAUSING;
    control().RequestHintAd();
    EXPECT_FALSE(control().hints().isHinting());
}

// A step is done when the board reaches what the step leads to, whichever way the line went there:
// row 1 five cells to the left is row 1 one cell to the right.
TEST_F(HintTest, TheOtherWayRoundCompletesTheStepAndAnyOtherBoardDoesNot) {
    Press(*area.hint);
    Frame();
    Drag(6, 1, {-5, 0});
    Run(0.3f);
    EXPECT_EQ(control().ShownBoard(), AfterSteps(1));
    EXPECT_EQ(control().hints().hintCount(), 1);

    Drag(3, 3, {0, -1});  // column 3 down one, not two: taken back
    Run(0.3f);
    EXPECT_EQ(control().ShownBoard(), AfterSteps(1));
    EXPECT_EQ(control().view().Shown(), AfterSteps(1));
    EXPECT_EQ(control().hints().hintCount(), 1);
}

}  // namespace
