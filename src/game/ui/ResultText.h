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

}  // namespace Game
