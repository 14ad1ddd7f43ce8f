// [Game][BoardCursor] The keyboard cursor wraps within the board and rides with its tile.
#include "game/play/BoardCursor.h"

#include <gtest/gtest.h>

namespace {

using Game::ShiftDirection;

constexpr int N = Game::kStageSize;
constexpr int kLast = N - 1;
constexpr int kStart = N / 2 - 1;  // the cell left of and above the centre

TEST(BoardCursor, MovesWrapAndShiftsCarryTheCursorWithItsTile) {
    const Game::BoardView view;  // no tiles: the cursor's cell is all that matters here
    Game::BoardCursor cursor;
    EXPECT_FALSE(cursor.shown());  // no marker object
    EXPECT_EQ(cursor.column(), kStart);
    EXPECT_EQ(cursor.row(), kStart);

    cursor.Move(-(kStart + 1), N - kStart, view);
    EXPECT_EQ(cursor.column(), kLast);  // wrapped past the left edge
    EXPECT_EQ(cursor.row(), 0);         // and past the bottom

    EXPECT_EQ(cursor.LineShiftTowards(ShiftDirection::Right), (Game::LineShift{ShiftDirection::Right, 0, 1}));
    EXPECT_EQ(cursor.LineShiftTowards(ShiftDirection::Up), (Game::LineShift{ShiftDirection::Up, kLast, 1}));

    struct Case {
        Game::LineShift shift;
        int column, row;
    };
    for (const Case c : {Case{{ShiftDirection::Right, 0, 1}, 0, 0},   // its row: wraps to column 0
                         Case{{ShiftDirection::Down, 3, 2}, 0, 0},    // another column: stays
                         Case{{ShiftDirection::Up, 0, 1}, 0, kLast},  // its column, up through the top
                         Case{{ShiftDirection::Left, kLast, 2}, N - 2, kLast}}) {
        cursor.Follow(c.shift, view);
        EXPECT_EQ(cursor.column(), c.column);
        EXPECT_EQ(cursor.row(), c.row);
    }
}

}  // namespace
