// A leaderboard read for the game's screens: the game asks with "BackEndManager.FetchLeaderboard"
// ({"level": int}); the back-end client answers with "BackEndManager.Leaderboard": {"level": int,
// "rows": std::vector<LeaderboardRow> (the top ones, best first), "own": LeaderboardRow (the player's;
// rank 0 when the player has no score there), "offline": bool (no back-end answered; rows are empty)}.
// Here, beside the bus, so the game reads the board without seeing the back-end layer.
#pragma once

#include <string>
#include <string_view>

namespace Korvo {

struct LeaderboardRow {
    int rank = 0;
    std::string name;
    int score = 0;
    int stars = 0;
    bool hinted = false;  // the server marks a solve that showed hints (older servers do not)
    bool operator==(const LeaderboardRow&) const = default;
};

namespace LeaderboardMessages {

inline constexpr std::string_view kFetch = "BackEndManager.FetchLeaderboard";
inline constexpr std::string_view kBoard = "BackEndManager.Leaderboard";
inline constexpr std::string_view kLevelKey = "level";
inline constexpr std::string_view kRowsKey = "rows";
inline constexpr std::string_view kOwnKey = "own";
inline constexpr std::string_view kOfflineKey = "offline";
inline constexpr int kTopRows = 10;

}  // namespace LeaderboardMessages
}  // namespace Korvo
