// Keyboard cursor movement and placement.
#include "game/play/BoardCursor.h"

namespace Game {
namespace {

// In C++ the remainder keeps the sign of the dividend, so the size is added before the second
// remainder: with size 6, -1 becomes 5.
int Wrap(int value) { return ((value % kStageSize) + kStageSize) % kStageSize; }

}  // namespace

void BoardCursor::SetMarker(Engine::Ref<Engine::Object> marker) {
    _marker = std::move(marker);
    if (_marker) _marker->SetActive(false);
}

void BoardCursor::Move(int columns, int rows, const BoardView& view) {
    _column = Wrap(_column + columns);
    _row = Wrap(_row + rows);
    if (_marker) _marker->SetActive(true);
    Place(view);
}

void BoardCursor::Follow(const LineShift& shift, const BoardView& view) {
    const bool forward = shift.direction == ShiftDirection::Right || shift.direction == ShiftDirection::Down;
    // Columns grow to the right and rows grow downwards, so Left and Up count as negative.
    const int by = forward ? shift.positions : -shift.positions;
    // On a board of 6, column 4 shifted right by 3 lands on column 1.
    if (IsRowDirection(shift.direction) && shift.line == _row) _column = Wrap(_column + by);
    if (!IsRowDirection(shift.direction) && shift.line == _column) _row = Wrap(_row + by);
    Place(view);
}

void BoardCursor::Place(const BoardView& view) {
    // Slots count the border ring as 0, so the 0-based cursor cell is one lower than its slot.
    if (_marker) _marker->SetPosition(view.SlotPosition(_column + 1, _row + 1));
}

LineShift BoardCursor::LineShiftTowards(ShiftDirection direction) const {
    return {direction, IsRowDirection(direction) ? _row : _column, 1};
}

}  // namespace Game
