// Line shifts of the pure board: direction conventions, wrap-around, stored steps and the packed form.
#include "game/model/BoardModel.h"

#include <gtest/gtest.h>

#include <random>

namespace Game {
namespace {

constexpr int N = kStageSize;
constexpr int kLast = N - 1;  // the last row or column, 0-based

// Cell value 10 * row + column names where each tile started.
BoardModel NumberedBoard() {
    BoardModel board;
    for (int row = 0; row < kStageSize; ++row) {
        for (int column = 0; column < kStageSize; ++column) board.Set(column, row, 10 * row + column);
    }
    return board;
}

struct ShiftCase {
    LineShift shift;
    int moved;  // every tile of the line moved this many slots to the right or down, wrapping
};

class BoardShiftTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(BoardShiftTest, MovesOnlyTheNamedLineAndWraps) {
    const ShiftCase& c = GetParam();
    const BoardModel before = NumberedBoard();
    BoardModel after = before;
    after.Shift(c.shift);
    const bool isRow = IsRowDirection(c.shift.direction);
    for (int row = 0; row < kStageSize; ++row) {
        for (int column = 0; column < kStageSize; ++column) {
            const bool onLine = (isRow ? row : column) == c.shift.line;
            const int from = ((isRow ? column : row) - c.moved % N + N) % N;  // the slot the tile came from
            const int expected = !onLine ? before.At(column, row)
                                 : isRow ? before.At(from, row)
                                         : before.At(column, from);
            EXPECT_EQ(after.At(column, row), expected) << "column " << column << ", row " << row;
        }
    }
}

using D = ShiftDirection;
INSTANTIATE_TEST_SUITE_P(Table, BoardShiftTest,
                         ::testing::Values(ShiftCase{{D::Right, 2, 1}, 1}, ShiftCase{{D::Right, 0, N - 1}, -1},
                                           ShiftCase{{D::Left, 3, 2}, -2}, ShiftCase{{D::Left, kLast, N + 1}, -1},
                                           ShiftCase{{D::Right, 1, -1}, -1}, ShiftCase{{D::Right, 4, N}, 0},
                                           ShiftCase{{D::Down, 0, 1}, 1}, ShiftCase{{D::Down, 3, 3}, 3},
                                           ShiftCase{{D::Up, kLast, 1}, -1}, ShiftCase{{D::Up, 2, 4}, -4},
                                           ShiftCase{{D::Up, 1, 0}, 0}));

// A stored step moves the tile the hint starts from to the cell where the hint ends: "right"/"down"
// start at the first tile of the line, "left"/"up" at the border tile beyond the last one, which
// mirrors the first tile. So in every case the first tile of the line ends `positions` cells on.
struct StepCase {
    HintStepModule step;
    int column, row;  // 0-based cell where the line's first tile (column 0 or row 0) must end
};

class BoardStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(BoardStepTest, FirstTileEndsWhereTheHintEnds) {
    const StepCase& c = GetParam();
    const BoardModel before = NumberedBoard();
    BoardModel after = before;
    ASSERT_TRUE(after.Apply(c.step));
    const bool isRow = c.step.direction == "left" || c.step.direction == "right";
    const int first = isRow ? before.At(0, c.step.row - 1) : before.At(c.step.column - 1, 0);
    EXPECT_EQ(after.At(c.column, c.row), first);
}

INSTANTIATE_TEST_SUITE_P(Table, BoardStepTest,
                         // GameBoard positions of the hint on the 6x6 board in the comments.
                         ::testing::Values(StepCase{{"right", 2, 1, 0}, 2, 0},         // (1,1) -> (3,1)
                                           StepCase{{"left", 2, 4, 0}, N - 2, 3},      // (7,4) -> (5,4)
                                           StepCase{{"left", 1, N, 0}, kLast, kLast},  // (7,6) -> (6,6)
                                           StepCase{{"down", 3, 0, N}, kLast, 3},      // (6,1) -> (6,4)
                                           StepCase{{"up", 2, 0, 3}, 2, N - 2}));      // (3,7) -> (3,5)

TEST(BoardModelTest, StepsThatNameNoLineShiftLeaveTheBoardAlone) {
    for (const HintStepModule& step : {HintStepModule{"sideways", 1, 1, 1}, HintStepModule{"right", 1, 0, 3},
                                       HintStepModule{"up", 1, 3, N + 1}, HintStepModule{"Left", 1, 1, 1}}) {
        BoardModel board = NumberedBoard();
        EXPECT_FALSE(board.Apply(step)) << step.direction;
        EXPECT_EQ(board, NumberedBoard());
    }
}

TEST(BoardModelTest, LayoutsMapPalettePositionsToColourIds) {
    std::vector<std::int32_t> layout(kStageCells, 2);
    layout[0] = 1;
    const std::vector<std::int32_t> palette = {4, 4};  // the same colour twice is allowed
    const std::optional<BoardModel> board = BoardModel::FromLayout(layout, palette);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->At(0, 0), 4);
    EXPECT_EQ(board->At(kLast, kLast), 4);

    layout[7] = 3;
    EXPECT_FALSE(BoardModel::FromLayout(layout, palette));
    layout[7] = 0;
    EXPECT_FALSE(BoardModel::FromLayout(layout, palette));
    layout.pop_back();
    EXPECT_FALSE(BoardModel::FromLayout(layout, palette));
}

TEST(BoardModelTest, PacksCodesUpToSevenAndRoundTrips) {
    std::mt19937 random(5);
    BoardModel board;
    for (int k = 0; k < kStageCells; ++k) board.Set(k % kStageSize, k / kStageSize, static_cast<int>(random() % 8));
    const std::optional<PackedBoard> packed = board.Pack();
    ASSERT_TRUE(packed);
    EXPECT_EQ(BoardModel::Unpack(*packed), board);

    BoardModel same = board;
    EXPECT_EQ(same.Hash(), board.Hash());
    same.Set(3, 3, 8);
    EXPECT_FALSE(same.Pack());
    same.Set(3, 3, -1);
    EXPECT_FALSE(same.Pack());
}

TEST(BoardModelTest, PackedShiftsMatchTheBoardForEveryMove) {
    std::mt19937 random(11);
    BoardModel board;
    for (int k = 0; k < kStageCells; ++k) board.Set(k % kStageSize, k / kStageSize, static_cast<int>(random() % 8));
    for (int line = 0; line < kStageSize; ++line) {
        for (int amount = 1; amount < kStageSize; ++amount) {
            BoardModel row = board, column = board;
            row.Shift({ShiftDirection::Right, line, amount});
            column.Shift({ShiftDirection::Down, line, amount});
            PackedBoard packedRow = *board.Pack(), packedColumn = *board.Pack();
            packedRow.ShiftRowRight(line, amount);
            packedColumn.ShiftColumnDown(line, amount);
            EXPECT_EQ(BoardModel::Unpack(packedRow), row) << "row " << line << " by " << amount;
            EXPECT_EQ(BoardModel::Unpack(packedColumn), column) << "column " << line << " by " << amount;
        }
    }
}

TEST(LineShiftTest, ShortestFormUsesAtMostHalfATurn) {
    const struct {
        LineShift in, out;
    } cases[] = {
        {{D::Right, 2, N - 2}, {D::Left, 2, 2}},          // more than half a turn goes the other way
        {{D::Left, 1, N - N / 2}, {D::Right, 1, N / 2}},  // half a turn (on an even board) goes forward
        {{D::Up, 0, N - 1}, {D::Down, 0, 1}},
        {{D::Down, 4, N}, {D::Down, 4, 0}},
        {{D::Left, 3, -1}, {D::Right, 3, 1}},
        {{D::Up, kLast, 2}, {D::Up, kLast, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestForm(c.in), c.out) << DirectionName(c.in.direction) << " " << c.in.positions;
    }
}

TEST(LineShiftTest, HintStepsUseOneBasedLinesAndZeroForTheUnusedOne) {
    const HintStepModule step = ToHintStep({ShiftDirection::Up, 2, 3});
    EXPECT_EQ(step, (HintStepModule{"up", 3, 0, 3}));
    EXPECT_EQ(FromHintStep(step), (LineShift{ShiftDirection::Up, 2, 3}));
    EXPECT_EQ(ToHintStep({ShiftDirection::Left, kLast, 1}), (HintStepModule{"left", 1, N, 0}));
}

}  // namespace
}  // namespace Game
