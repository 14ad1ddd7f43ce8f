// A board of 3-bit cell codes (0..7) in two words: the solver's compact, ordered state.
#pragma once

#include <compare>
#include <cstdint>

#include "game/model/StageModule.h"

namespace Game {

// Row r occupies kRowBits bits of `low` (the first kRowsPerWord rows) or `high` (the rest), starting at
// bit kRowBits*(r%kRowsPerWord); within a row, column c sits at bit 3*c. Kept inline: the solver's
// inner loop runs on it.
struct PackedBoard {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    static constexpr int kCellBits = 3;
    static constexpr int kRowBits = kCellBits * kStageSize;
    static constexpr int kRowsPerWord = 64 / kRowBits;  // a row never straddles the two words
    static constexpr std::uint64_t kCellMask = (1u << kCellBits) - 1;
    static constexpr std::uint64_t kRowMask = (std::uint64_t{1} << kRowBits) - 1;
    static_assert(2 * kRowsPerWord >= kStageSize, "two words hold every row of the board");

    constexpr auto operator<=>(const PackedBoard&) const = default;

    constexpr int Cell(int column, int row) const {
        return static_cast<int>((Word(row) >> (RowOffset(row) + kCellBits * column)) & kCellMask);
    }
    constexpr void SetCell(int column, int row, int code) {
        const int bit = RowOffset(row) + kCellBits * column;
        std::uint64_t& word = Word(row);
        word = (word & ~(kCellMask << bit)) | ((static_cast<std::uint64_t>(code) & kCellMask) << bit);
    }

    // Every tile of the row moves `right` (1..kStageSize-1) columns to the right, wrapping.
    constexpr void ShiftRowRight(int row, int right) {
        std::uint64_t& word = Word(row);
        const int offset = RowOffset(row);
        const std::uint64_t line = (word >> offset) & kRowMask;
        const int bits = kCellBits * right;
        const std::uint64_t moved = ((line << bits) | (line >> (kRowBits - bits))) & kRowMask;
        word = (word & ~(kRowMask << offset)) | (moved << offset);
    }

    // Every tile of the column moves `down` (1..kStageSize-1) rows down, wrapping.
    constexpr void ShiftColumnDown(int column, int down) {
        int codes[kStageSize] = {};
        for (int r = 0; r < kStageSize; ++r) codes[r] = Cell(column, r);
        for (int r = 0; r < kStageSize; ++r) SetCell(column, (r + down) % kStageSize, codes[r]);
    }

  private:
    static constexpr int RowOffset(int row) { return kRowBits * (row % kRowsPerWord); }
    constexpr std::uint64_t& Word(int row) { return row < kRowsPerWord ? low : high; }
    constexpr const std::uint64_t& Word(int row) const { return row < kRowsPerWord ? low : high; }
};

}  // namespace Game
