// A solve's kept shifts as one short text, as the game posts them and the score server replays them:
// "r3+1 c0-2" is row 3 one cell right, then column 0 two cells up. Lines count from 0 at the top and
// the left; + is Right (rows) or Down (columns); the cells are 1..kStageSize-1 and are sent as played.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/LineShift.h"

namespace Game {

// Longer texts are refused before they are read, so a post cannot make the server replay without end.
inline constexpr std::size_t kMaxShiftTextMoves = 256;
inline constexpr std::size_t kMaxShiftTextBytes = 8 * kMaxShiftTextMoves;

// Whole-turn shifts (no cells moved) are left out: they are no move.
std::string FormatShifts(std::span<const LineShift> shifts);
// The shifts of a text FormatShifts writes (tokens split by single spaces; "" is no shift); nullopt for
// any other text: a broken token, a line or cell count out of range, too many moves or bytes.
std::optional<std::vector<LineShift>> ParseShifts(std::string_view text);

}  // namespace Game
