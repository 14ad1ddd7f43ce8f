// A single line move in the board's terms, and its conversion to and from a stored hint step.
#pragma once

#include <optional>
#include <string_view>

#include "game/model/StageModule.h"

namespace Game {

// Right: every tile of a row moves to a higher column. Down: every tile of a column moves to a
// higher row (row 1 is the top). Left and Up are the opposites. Tiles leaving one end re-enter at the other.
enum class ShiftDirection { Up, Down, Left, Right };

// The stored names: "up", "down", "left", "right".
std::optional<ShiftDirection> ParseDirection(std::string_view name);
std::string_view DirectionName(ShiftDirection direction);
bool IsRowDirection(ShiftDirection direction);  // Left and Right move a row; Up and Down a column
ShiftDirection Opposite(ShiftDirection direction);

struct LineShift {
    ShiftDirection direction = ShiftDirection::Right;
    int line = 0;       // 0-based row (Left, Right) or column (Up, Down)
    int positions = 0;  // cells moved; any integer, taken modulo the board size

    bool operator==(const LineShift&) const = default;
};

// nullopt when the step names no direction or its row/column lies outside 1..kStageSize.
std::optional<LineShift> FromHintStep(const HintStepModule& step);
// The unused one of "row"/"column" is written as 0.
HintStepModule ToHintStep(const LineShift& shift);

// The same move with the fewest cells: positions 1..3, choosing Right/Down for a half turn.
// A whole-turn shift (positions a multiple of the size) keeps positions 0.
LineShift ShortestForm(const LineShift& shift);

}  // namespace Game
