// The stage record read from a stage file: palette, target and start layouts, and the stored solution steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/BoardGeometry.h"

namespace Game {

// Every stage is square, as the board: layouts hold kStageCells entries, row by row from the top,
// each row left to right.
constexpr int kStageSize = BoardGeometry::kCells;
constexpr int kStageCells = BoardGeometry::kCellCount;

// One line shift of the stored solution. Rows and columns count from 1 (row 1 = top, column 1 = left).
// "right"/"left" shift row `row`, "up"/"down" shift column `column`, by `positions` cells, wrapping around.
struct HintStepModule {
    std::string direction;
    std::int32_t positions = 0;
    std::int32_t row = 0;
    std::int32_t column = 0;

    bool operator==(const HintStepModule&) const = default;
};

struct StageModule {
    std::vector<std::int32_t> colors;    // palette: entry p is a colour id (index into the tile pictures)
    std::vector<std::int32_t> solution;  // target layout, 1-based palette positions
    std::vector<std::int32_t> start;     // start layout, 1-based palette positions
    std::vector<HintStepModule> steps;

    // Side length, from the number of "solution" entries; cached on first use.
    int size() const;

    bool operator==(const StageModule& other) const {
        return colors == other.colors && solution == other.solution && start == other.start && steps == other.steps;
    }

  private:
    mutable int _size = 0;  // never read from or written to a file
};

// Compact one-line JSON form of the record, for logs ("Start level N data  : ...").
std::string ToText(const StageModule& stage);

}  // namespace Game
