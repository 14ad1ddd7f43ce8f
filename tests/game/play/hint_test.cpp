// [GameplayControl][Hint] Hints: restoring the hinted state, showing two steps per press, taking back wrong
// moves.
#include <gtest/gtest.h>

#include "game/play/PlayLog.h"
#include "game/progress/GameManager.h"
#include "support/GameFixture.h"

namespace {

using Engine::Vec2;
using Game::BoardModel;

constexpr int N = Game::kStageSize;
constexpr float kFar = N + 1;  // the border ring beyond the last row or column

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
    // A drag of the border tile at GameBoard[column, row] by `cells`, grabbed `out` cells from its
    // centre away from the board, the way a finger lands on the ring's outer edge.
    void DragFromRing(int column, int row, Vec2 cells, float out) {
        const float cell = ScreenOfSlot(2, 1).x - ScreenOfSlot(1, 1).x;
        const Vec2 outward{column == 0 ? -1.0f : column == 7 ? 1.0f : 0.0f, row == 0 ? 1.0f : row == 7 ? -1.0f : 0.0f};
        const Vec2 from = ScreenOfSlot(column, row) + outward * (cell * out);
        TouchDown(from);
        Frame();
        for (int i = 1; i <= 6; ++i) {
            TouchMove(from + cells * (cell * static_cast<float>(i) / 6));
            Frame();
        }
        Frames(4);
        TouchUp(from + cells * cell);
        Frame();
        Settle();
    }
};

TEST_F(HintTest, FirstPressAfterMovesRestartsAndShowsTwoSteps) {
    Drag(2, 4, {1, 0});
    ASSERT_EQ(control().moveCount(), 1);
    Press(*area.hint);
    Frame();
    EXPECT_TRUE(log.Contains(Game::PlayLog::kHintFromStart));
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
    EXPECT_TRUE(log.ContainsPart(std::string(Game::PlayLog::kHintDistance) + "0"));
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
    EXPECT_TRUE(log.Contains(Game::PlayLog::kHintFromLastStep));
    EXPECT_EQ(control().ShownBoard(), AfterSteps(2));
    EXPECT_TRUE(control().undoHistory().empty());
    EXPECT_EQ(control().hints().startBlockXY(), (Vec2{kFar, 2}));  // "left": the right border tile of row 2
    EXPECT_EQ(control().hints().endBlockXY(), (Vec2{kFar - 1, 2}));
    DoStep(2);
    EXPECT_EQ(control().hints().startBlockXY(), (Vec2{5, kFar}));  // "up": the bottom border tile of column 5
    EXPECT_EQ(control().hints().endBlockXY(), (Vec2{5, kFar - 1}));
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
// row 1 all but one cell to the left (five on 6x6) is row 1 one cell to the right.
TEST_F(HintTest, TheOtherWayRoundCompletesTheStepAndAnyOtherBoardDoesNot) {
    Press(*area.hint);
    Frame();
    Drag(N, 1, {-(N - 1.0f), 0});
    Run(0.3f);
    EXPECT_EQ(control().ShownBoard(), AfterSteps(1));
    EXPECT_EQ(control().hints().hintCount(), 1);

    Drag(3, 3, {0, -1});  // column 3 down one, not two: taken back
    Run(0.3f);
    EXPECT_EQ(control().ShownBoard(), AfterSteps(1));
    EXPECT_EQ(control().view().Shown(), AfterSteps(1));
    EXPECT_EQ(control().hints().hintCount(), 1);
}

// A step is judged by the board it leaves, whichever tile of the line was grabbed: the border tile at
// either end of the line (where the hint's ring marker sits for "left" and "up") does as well as a board tile.
TEST_F(HintTest, AStepDoneByGrabbingTheBorderRingCompletes) {
    struct RingCase {
        const char* name;
        int step;
        int column, row;
        Vec2 cells;
        float out;
    };
    const RingCase cases[] = {
        {"right 1 on row 1 from its left ring tile", 0, 0, 1, {1, 0}, 0.3f},
        {"down 2 on column 3 from its top ring tile", 1, 3, 0, {0, -2}, 0.3f},
        {"left 1 on row 2 from its right ring tile", 2, N + 1, 2, {-1, 0}, 0.3f},
        // at its centre: this fixture's buttons lie just under the bottom ring
        {"up 1 on column 5 from its bottom ring tile", 3, 5, N + 1, {0, 1}, 0},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.step % 2 == 0) {
            Press(*area.hint);
            Frame();
        }
        DragFromRing(c.column, c.row, c.cells, c.out);
        Run(0.3f);
        EXPECT_EQ(control().ShownBoard(), AfterSteps(c.step + 1));
        EXPECT_EQ(control().hints().hintCount(), c.step + 1);
    }
    EXPECT_EQ(Game::GameManager::gameState, Game::GameState::WIN);
}

// The shipped stages: each test builds its own level (one play screen per world, as in the game).
class ShippedStageHintTest : public HintTest {
  protected:
    void SetUp() override {}
};

// The player's report: level 4, bulb, row 3 one cell right by its left ring tile.
TEST_F(ShippedStageHintTest, LevelFourRowThreeFromTheLeftRingTile) {
    if (N != Game::BoardGeometry::kStageFileCells) GTEST_SKIP() << "plays a shipped stage";
    UseShippedStages();
    StartPlay(4);
    Frame();
    Press(*area.hint);
    Frame();
    DragFromRing(0, 3, {1, 0}, 0.3f);
    Run(0.3f);
    EXPECT_EQ(control().hints().hintCount(), 1);
    EXPECT_TRUE(log.ContainsPart(std::string(Game::PlayLog::kHintDistance) + "0"));
    EXPECT_EQ(control().moveCount(), 1);
}

}  // namespace

namespace {

// [GameplayControl][Hint] The step on show is marked where a phone player sees it: the line outlined,
// an arrow from the tile to drag to where it ends, the number of cells, and a marker the size of a tile.
class HintMarksTest : public HintTest {
  protected:
    const Engine::DrawItem* Drawn(const Engine::SpriteRenderer* mark) const {
        return mark ? renderer.FindSource(*mark) : nullptr;
    }
};

struct MarkCase {
    const char* name;
    int drag;  // the step done before this one is shown (-1: none)
    Vec2 start, end;
    float lineDegrees, arrowDegrees;
    const char* count;
};

TEST_F(HintMarksTest, EachStepOnShowIsOutlinedWithAnArrowAndItsCountUntilTheHintEnds) {
    const MarkCase cases[] = {
        {"right 1 on row 1", -1, {1, 1}, {2, 1}, 0, 0, "hint_count_1"},
        {"down 2 on column 3", 0, {3, 1}, {3, 3}, 90, -90, "hint_count_2"},
        {"left 1 on row 2", -2, {kFar, 2}, {kFar - 1, 2}, 0, 180, "hint_count_1"},
        {"up 1 on column 5", 2, {5, kFar}, {5, kFar - 1}, 90, 90, "hint_count_1"},
    };
    const Game::HintView& marks = control().hints().marks();
    const float cell = ScreenOfSlot(2, 1).x - ScreenOfSlot(1, 1).x;
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.drag >= 0) DoStep(c.drag);
        if (c.drag == -1 || c.drag == -2) {  // each press shows two steps
            if (c.drag == -2) DoStep(1);
            Press(*area.hint);
            Frame();
        }
        ASSERT_EQ(control().hints().startBlockXY(), c.start);
        Render();
        const Engine::DrawItem* line = Drawn(marks.line());
        const Engine::DrawItem* shaft = Drawn(marks.shaft());
        const Engine::DrawItem* head = Drawn(marks.head());
        const Engine::DrawItem* count = Drawn(marks.count());
        const Engine::DrawItem* marker = renderer.FindPicture("hint_marker");
        ASSERT_TRUE(line && shaft && head && count && marker);
        // The outline runs along the step's line over its cells and the ring's two.
        const Vec2 start = ScreenOfSlot(static_cast<int>(c.start.x), static_cast<int>(c.start.y));
        const Vec2 end = ScreenOfSlot(static_cast<int>(c.end.x), static_cast<int>(c.end.y));
        EXPECT_NEAR(line->rotation, c.lineDegrees, 1e-3f);
        EXPECT_NEAR(c.lineDegrees == 0 ? line->pivot.y : line->pivot.x, c.lineDegrees == 0 ? start.y : start.x, 0.5f);
        EXPECT_NEAR(line->dest.width, Game::BoardGeometry::kRingCells * cell, 0.5f);
        // The arrow points the way of the step, its head at the end cell.
        EXPECT_NEAR(head->rotation, c.arrowDegrees, 1e-3f);
        EXPECT_NEAR(shaft->rotation, c.arrowDegrees, 1e-3f);
        EXPECT_LT((head->pivot - end).Length(), 0.5f * cell);
        EXPECT_EQ(count->picture, c.count);
        EXPECT_GE(marker->dest.width, 0.85f * cell);
        EXPECT_GE(count->dest.width, 0.7f * cell);
    }
    DoStep(3);
    Render();
    for (const Engine::SpriteRenderer* mark : {marks.line(), marks.shaft(), marks.head(), marks.count()})
        EXPECT_EQ(Drawn(mark), nullptr) << "no marks once the hint has ended";
}

}  // namespace
