// Writing and reading the kept shifts' text.
#include "game/model/ShiftText.h"

#include <charconv>

namespace Game {
namespace {

// Forward cells (Right or Down) as a signed count in -(size-1)..size-1, 0 for a whole turn.
int SignedCells(const LineShift& shift) {
    const bool forward = shift.direction == ShiftDirection::Right || shift.direction == ShiftDirection::Down;
    // The remainder keeps the sign of positions, so Left by -2 comes out as +2 and six cells on a
    // six-wide board as 0.
    const int cells = shift.positions % kStageSize;
    return forward ? cells : -cells;
}

std::optional<LineShift> ParseToken(std::string_view token) {
    // "r3+1": kind, line, sign, cells; exactly one digit each way on boards below 10.
    if (token.size() < 4 || (token[0] != 'r' && token[0] != 'c')) return std::nullopt;
    const bool row = token[0] == 'r';
    // The search starts after the kind letter. A sign at index 1 leaves no line number, and a sign
    // at the end leaves no cell count.
    const std::size_t sign = token.find_first_of("+-", 1);
    if (sign == std::string_view::npos || sign == 1 || sign + 1 >= token.size()) return std::nullopt;
    int line = -1;
    int cells = 0;
    const auto lineEnd = token.data() + sign;
    // The number must run right up to the sign: "r3x+1" stops at the x and is refused.
    if (auto [end, ec] = std::from_chars(token.data() + 1, lineEnd, line); ec != std::errc{} || end != lineEnd)
        return std::nullopt;
    const auto cellsEnd = token.data() + token.size();
    if (auto [end, ec] = std::from_chars(token.data() + sign + 1, cellsEnd, cells);
        ec != std::errc{} || end != cellsEnd)
        return std::nullopt;
    // from_chars accepts a minus, so "r3+-1" reads as -1 cells and is turned away here.
    if (line < 0 || line >= kStageSize || cells < 1 || cells >= kStageSize) return std::nullopt;
    const bool forward = token[sign] == '+';
    const ShiftDirection direction = row ? (forward ? ShiftDirection::Right : ShiftDirection::Left)
                                         : (forward ? ShiftDirection::Down : ShiftDirection::Up);
    return LineShift{direction, line, cells};
}

}  // namespace

std::string FormatShifts(std::span<const LineShift> shifts) {
    std::string text;
    for (const LineShift& shift : shifts) {
        const int cells = SignedCells(shift);
        if (cells == 0) continue;
        // Testing the text and not the loop position avoids a leading space when the first shifts
        // were whole turns.
        if (!text.empty()) text += ' ';
        text += IsRowDirection(shift.direction) ? 'r' : 'c';
        text += std::to_string(shift.line);
        text += cells > 0 ? '+' : '-';
        text += std::to_string(cells > 0 ? cells : -cells);
    }
    return text;
}

std::optional<std::vector<LineShift>> ParseShifts(std::string_view text) {
    std::vector<LineShift> shifts;
    // This must precede the loop, where an empty token is refused.
    if (text.empty()) return shifts;
    if (text.size() > kMaxShiftTextBytes) return std::nullopt;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        const std::string_view token = text.substr(start, space == std::string_view::npos ? text.npos : space - start);
        const std::optional<LineShift> shift = ParseToken(token);
        // The count is checked before the push, so 256 moves pass and a 257th fails.
        if (!shift || shifts.size() == kMaxShiftTextMoves) return std::nullopt;
        shifts.push_back(*shift);
        if (space == std::string_view::npos) return shifts;
        // After a trailing space the next token is empty, which ParseToken refuses; double spaces
        // fail the same way.
        start = space + 1;
    }
}

}  // namespace Game
