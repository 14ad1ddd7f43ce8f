// Shortest line-shift solutions by bidirectional breadth-first search over packed boards.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/model/LineShift.h"
#include "game/model/PackedBoard.h"

namespace Game {

// One move = one row or one column shifted by any amount (1..kStageSize-1 cells), as one drag is one
// move in the game: on the 6x6 board 6 rows x 5 + 6 columns x 5 = 60 moves from every board.
constexpr int kMoveCount = 2 * kStageSize * (kStageSize - 1);

struct SolveResult {
    // Shortest path from start to target when one exists within maxDepth moves; every shift in
    // ShortestForm (1..3 cells). Empty path when start == target.
    std::optional<std::vector<LineShift>> path;
    int searchedDepth = 0;  // every solution of at most this many moves has been ruled out or found
    std::uint64_t statesGenerated = 0;
    double seconds = 0;

    double StatesPerSecond() const { return seconds > 0 ? static_cast<double>(statesGenerated) / seconds : 0; }
};

// Memory grows with the deepest layer: about 16 bytes x 60^(maxDepth/2) per side, around 300 MB at depth 8.
SolveResult SolveShortest(const PackedBoard& start, const PackedBoard& target, int maxDepth);

// Applies move m (0..kMoveCount-1) to a packed board; MoveShift(m) is the same move as a LineShift.
void ApplyMove(PackedBoard& board, int move);
LineShift MoveShift(int move);

}  // namespace Game
