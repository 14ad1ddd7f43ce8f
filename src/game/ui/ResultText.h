// How a solve's result reads on the win popup and the level buttons.
#pragma once

#include <string>

#include "game/progress/LevelResults.h"

namespace Game {

// Three stars, filled for those earned: "★★☆".
std::string StarText(int stars);
// "Moves 5   Shortest 3", "Moves 5 (3 kept)   Shortest 3" when some moves were undone, with "   Best 2"
// when an earlier solve of the level kept fewer moves.
std::string ResultLine(const LevelResult& result, const LevelResult& best);
// "Rank 12": the player's place on the level's leaderboard.
std::string RankLine(int rank);
// What a player shares after a generated stage, a line each: "Tileloop 2027-12-28 ★★☆", "Moves 12 /
// Shortest 10", "Streak: 3 days" (only with a streak), then `address` (only when there is one).
// `stage` names the stage as the win popup does (the day, or the seed and difficulty).
std::string ShareText(const std::string& stage, const LevelResult& result, int streak, const std::string& address);

}  // namespace Game
