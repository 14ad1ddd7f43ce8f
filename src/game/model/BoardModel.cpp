// Line shifts, layouts and packing of the pure board.
#include "game/model/BoardModel.h"

#include <cassert>

namespace Game {

// Holds a square board as a flat, row-by-row array of colour ids and rearranges it one line at a
// time. FromLayout turns palette positions into colours on the way in, Apply translates a stored
// hint step into a line shift before anything moves, and Pack and Unpack convert to and from the
// compact 3-bit board. Access by column and row goes through the index computed here, whose range
// is a precondition checked by assert.
int BoardModel::Index(int column, int row) {
    assert(column >= 0 && column < kStageSize && row >= 0 && row < kStageSize);
    return row * kStageSize + column;
}

std::optional<BoardModel> BoardModel::FromLayout(std::span<const std::int32_t> layout,
                                                 std::span<const std::int32_t> palette) {
    if (layout.size() != static_cast<std::size_t>(kStageCells)) return std::nullopt;
    BoardModel board;
    for (int k = 0; k < kStageCells; ++k) {
        const std::int32_t position = layout[k];
        // Positions count from 1: with a three-colour palette 1..3 pass, while a single 0 or 4
        // refuses the whole layout.
        if (position < 1 || static_cast<std::size_t>(position) > palette.size()) return std::nullopt;
        board._cells[k] = palette[position - 1];
    }
    return board;
}

std::optional<BoardModel> BoardModel::StartOf(const StageModule& stage) {
    return FromLayout(stage.start, stage.colors);
}

std::optional<BoardModel> BoardModel::TargetOf(const StageModule& stage) {
    return FromLayout(stage.solution, stage.colors);
}

void BoardModel::Shift(const LineShift& shift) {
    assert(shift.line >= 0 && shift.line < kStageSize);
    // Forward = towards higher column/row indexes.
    const bool forward = shift.direction == ShiftDirection::Right || shift.direction == ShiftDirection::Down;
    int amount = shift.positions % kStageSize;
    if (!forward) amount = -amount;
    // Folds both directions into one forward amount; adding the size lifts a negative remainder.
    // On a six-cell line, Left by 1 becomes -1 and then 5, and Right by 8 becomes 2.
    amount = (amount + kStageSize) % kStageSize;
    if (amount == 0) return;

    const bool isRow = IsRowDirection(shift.direction);
    // The line is copied first, because writing in place would overwrite tiles that have yet to
    // move.
    std::array<std::int32_t, kStageSize> before{};
    for (int i = 0; i < kStageSize; ++i) before[i] = isRow ? At(i, shift.line) : At(shift.line, i);
    for (int i = 0; i < kStageSize; ++i) {
        const int to = (i + amount) % kStageSize;
        if (isRow) {
            Set(to, shift.line, before[i]);
        } else {
            Set(shift.line, to, before[i]);
        }
    }
}

bool BoardModel::Apply(const HintStepModule& step) {
    const std::optional<LineShift> shift = FromHintStep(step);
    if (!shift) return false;
    Shift(*shift);
    return true;
}

std::optional<PackedBoard> BoardModel::Pack() const {
    PackedBoard packed;
    for (int row = 0; row < kStageSize; ++row) {
        for (int column = 0; column < kStageSize; ++column) {
            const std::int32_t value = At(column, row);
            // SetCell masks its code to three bits, so without this test an id of 8 would be
            // stored as 0.
            if (value < 0 || value > static_cast<std::int32_t>(PackedBoard::kCellMask)) return std::nullopt;
            packed.SetCell(column, row, value);
        }
    }
    return packed;
}

BoardModel BoardModel::Unpack(const PackedBoard& packed) {
    BoardModel board;
    for (int row = 0; row < kStageSize; ++row) {
        for (int column = 0; column < kStageSize; ++column) board.Set(column, row, packed.Cell(column, row));
    }
    return board;
}

std::size_t BoardModel::Hash() const {
    // FNV-1a over the cells: boards of any colour ids, not only packable ones.
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const std::int32_t cell : _cells) {
        h ^= static_cast<std::uint32_t>(cell);
        h *= 0x100000001B3ull;
    }
    return static_cast<std::size_t>(h);
}

}  // namespace Game
