// How a solve's result reads on the win popup and the level buttons.
#pragma once

#include <string>

#include "game/progress/LevelResults.h"

namespace Game {

// Three stars, filled for those earned: "★★☆".
std::string StarText(int stars);
// "Moves 5   Shortest 3", with "   Best 4" when an earlier solve of the level took fewer moves.
std::string ResultLine(const LevelResult& result, const LevelResult& best);
// "Rank 12": the player's place on the level's leaderboard.
std::string RankLine(int rank);

}  // namespace Game
