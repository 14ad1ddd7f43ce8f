// Bus IDs and data keys of a solved stage and of the rank the score back-end tells for it. The game's
// solve owner posts "SolveRecorder.StageSolved" once per win; the back-end client observes it and posts
// "BackEndManager.Rank". They sit here, beside the bus, so the game and the back-end client spell them
// from one place without the game seeing the back-end layer.
#pragma once

#include <string_view>

namespace Korvo::SolveMessages {

// Data: kLevelKey (int: the stage's level id, StageIds.h), kScoreKey and kStarsKey (int, as judged),
// kMovesKey (int: moves kept), kShiftsKey (text: the kept shifts, ShiftText.h), kHintsKey (int: hint
// steps shown during the solve).
inline constexpr std::string_view kStageSolved = "SolveRecorder.StageSolved";
inline constexpr std::string_view kLevelKey = "level";
inline constexpr std::string_view kScoreKey = "score";
inline constexpr std::string_view kStarsKey = "stars";
inline constexpr std::string_view kMovesKey = "moves";
inline constexpr std::string_view kShiftsKey = "shifts";
inline constexpr std::string_view kHintsKey = "hints";

// Data: kLevelKey and kRankKey (int), once the back-end has told the player's rank on the level of the
// game's last solve.
inline constexpr std::string_view kRank = "BackEndManager.Rank";
inline constexpr std::string_view kRankKey = "rank";

}  // namespace Korvo::SolveMessages
