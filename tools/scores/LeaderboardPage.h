// The leaderboard web page the server hands out: one static HTML file with its script (leaderboard.html).
#pragma once

#include <string_view>

namespace Scores {

// The text of leaderboard.html, built into the program.
std::string_view LeaderboardPage();

}  // namespace Scores
