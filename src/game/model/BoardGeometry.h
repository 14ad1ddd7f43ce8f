// The board's geometry in one place: its cells, the border ring, the frame, and world units per cell.
#pragma once

// The side of the board in cells. The shipped stage files are 6x6, so only that build plays them;
// another size (cmake -DTILELOOP_BOARD_SIZE=5) builds the board's model, layout and drawing tests.
#ifndef TILELOOP_BOARD_SIZE
#define TILELOOP_BOARD_SIZE 6
#endif

namespace Game {

struct BoardGeometry {
    // Cells.
    static constexpr int kCells = TILELOOP_BOARD_SIZE;  // columns, and rows, of the board proper
    static constexpr int kCellCount = kCells * kCells;  // entries of a stage layout
    static constexpr int kRingCells = kCells + 2;       // across the board with its border ring
    static constexpr int kFrameCells = kRingCells + 1;  // across the frame picture: half a cell beyond the ring
    static constexpr int kStageFileCells = 6;           // the shipped stage files and their hand-drawn art
    static_assert(kCells >= 3, "a line needs a tile between its two border tiles to wrap");

    // World units: one board cell is one unit.
    static constexpr float kCellUnits = 1.0f;
    static constexpr float kHalfBoard = static_cast<float>(kCells) * kCellUnits / 2;  // centre to the proper's edge
    static constexpr float kRingHalf = static_cast<float>(kRingCells) * kCellUnits / 2;
    static constexpr float kTargetCellUnits = 0.3f;  // a cell of the target picture at its authored scale
    // The target picture's backdrop: its cells with 0.2 units around them; and that side in target cells.
    static constexpr float kTargetBackdropSide = static_cast<float>(kCells) * kTargetCellUnits + 0.4f;
    static constexpr float kTargetBackdropCells = kTargetBackdropSide / kTargetCellUnits;

    // The camera's view on the 1080x1920 reference screen: the ring and a twentieth of a cell on each
    // side fill the width. Worked out in double and rounded once, as the literals 8.1 and 14.4 were.
    static constexpr float kViewWidth = static_cast<float>(kRingCells + 0.1);
    static constexpr float kViewHeight = static_cast<float>((kRingCells + 0.1) * 1920 / 1080);
};

// The figures the 6x6 game was tuned with; the golden play-through depends on every one of them.
static_assert(BoardGeometry::kCells != 6 ||
                  (BoardGeometry::kCellCount == 36 && BoardGeometry::kRingCells == 8 &&
                   BoardGeometry::kFrameCells == 9 && BoardGeometry::kHalfBoard == 3.0f &&
                   BoardGeometry::kTargetBackdropSide == 2.2f && BoardGeometry::kTargetBackdropCells == 2.2f / 0.3f &&
                   BoardGeometry::kViewWidth == 8.1f && BoardGeometry::kViewHeight == 14.4f &&
                   BoardGeometry::kViewHeight / 2 == 7.2f),
              "the 6x6 board keeps its authored figures");

}  // namespace Game
