// Direction names and the mapping between line shifts and stored hint steps.
#include "game/model/LineShift.h"

namespace Game {
namespace {

// Turns directions into their stored names and back, converts line shifts to and from hint steps,
// and reduces a shift to its shortest equal move. Names and enum values are matched by index
// through casts, so this array must keep the order of ShiftDirection. Stored lines count from 1
// and LineShift lines from 0, so the two step conversions subtract and add that one.
constexpr std::string_view kNames[] = {"up", "down", "left", "right"};

}  // namespace

ShiftDirection Opposite(ShiftDirection direction) {
    switch (direction) {
        case ShiftDirection::Up:
            return ShiftDirection::Down;
        case ShiftDirection::Down:
            return ShiftDirection::Up;
        case ShiftDirection::Left:
            return ShiftDirection::Right;
        case ShiftDirection::Right:
            return ShiftDirection::Left;
    }
    return direction;
}

std::optional<ShiftDirection> ParseDirection(std::string_view name) {
    for (int i = 0; i < 4; ++i) {
        if (kNames[i] == name) return static_cast<ShiftDirection>(i);
    }
    return std::nullopt;
}

std::string_view DirectionName(ShiftDirection direction) { return kNames[static_cast<int>(direction)]; }

bool IsRowDirection(ShiftDirection direction) {
    return direction == ShiftDirection::Left || direction == ShiftDirection::Right;
}

std::optional<LineShift> FromHintStep(const HintStepModule& step) {
    const std::optional<ShiftDirection> direction = ParseDirection(step.direction);
    if (!direction) return std::nullopt;
    // The field for the other axis is ignored, whatever it holds. The step's positions are passed
    // on unchecked, so they may be zero, negative or beyond the board size.
    const int line = IsRowDirection(*direction) ? step.row : step.column;
    if (line < 1 || line > kStageSize) return std::nullopt;
    return LineShift{*direction, line - 1, step.positions};
}

HintStepModule ToHintStep(const LineShift& shift) {
    HintStepModule step;
    step.direction = std::string(DirectionName(shift.direction));
    step.positions = shift.positions;
    (IsRowDirection(shift.direction) ? step.row : step.column) = shift.line + 1;
    return step;
}

LineShift ShortestForm(const LineShift& shift) {
    // Forward amount in the Right/Down sense, 0..size-1.
    const bool forward = shift.direction == ShiftDirection::Right || shift.direction == ShiftDirection::Down;
    const ShiftDirection forwardDirection = forward ? shift.direction : Opposite(shift.direction);
    // The remainder keeps its sign, so the size is added below before the second modulo. On six
    // cells, Left 4 becomes -4, then 2, giving Right 2.
    int amount = shift.positions % kStageSize;
    if (!forward) amount = -amount;
    amount = (amount + kStageSize) % kStageSize;
    if (amount <= kStageSize / 2) return {forwardDirection, shift.line, amount};
    return {Opposite(forwardDirection), shift.line, kStageSize - amount};
}

}  // namespace Game
