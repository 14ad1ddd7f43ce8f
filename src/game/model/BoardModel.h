// The pure square board: a value type of colour ids with wrap-around line shifts, shared by game and tools.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "game/model/LineShift.h"
#include "game/model/PackedBoard.h"
#include "game/model/StageModule.h"

namespace Game {

class BoardModel {
  public:
    BoardModel() = default;  // every cell 0

    // Cell k (column k % kStageSize, row k / kStageSize) takes palette[layout[k] - 1]. nullopt unless
    // the layout holds exactly kStageCells entries that are all palette positions 1..palette.size().
    static std::optional<BoardModel> FromLayout(std::span<const std::int32_t> layout,
                                                std::span<const std::int32_t> palette);
    static std::optional<BoardModel> StartOf(const StageModule& stage);
    static std::optional<BoardModel> TargetOf(const StageModule& stage);

    // 0-based column (left to right) and row (top to bottom).
    std::int32_t At(int column, int row) const { return _cells[Index(column, row)]; }
    void Set(int column, int row, std::int32_t value) { _cells[Index(column, row)] = value; }
    const std::array<std::int32_t, kStageCells>& Cells() const { return _cells; }

    // The same move the board makes when a line is dragged and released: the whole line moves by
    // shift.positions cells in shift.direction, tiles leaving one end re-entering at the other.
    void Shift(const LineShift& shift);
    // Applies a stored step; returns false (board unchanged) when the step names no valid line shift.
    bool Apply(const HintStepModule& step);

    // nullopt unless every cell is within 0..7.
    std::optional<PackedBoard> Pack() const;
    static BoardModel Unpack(const PackedBoard& packed);

    std::size_t Hash() const;
    bool operator==(const BoardModel&) const = default;

  private:
    static int Index(int column, int row);

    std::array<std::int32_t, kStageCells> _cells{};
};

}  // namespace Game
