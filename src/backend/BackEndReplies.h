// Reply records of the score back-end; members are named as the back-end names them in its JSON replies.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/LeaderboardMessages.h"

namespace Korvo {

// One level score: level, score, stars.
struct BEMScore {
    int l = 0;
    int s = 0;
    int x = 0;
};

struct BEMScoresResponse {
    std::vector<BEMScore> result;
};

// One entry of a best-score table: player id, social-account id, name, score.
struct BEMBestScore {
    std::string p;
    std::string f;
    std::string n;
    int s = 0;

    int Score() const { return s; }
};

struct BEMBestScoreResponse {
    std::vector<BEMBestScore> result;
};

// A player id the back-end hands out is a short token; anything else (an error page, a JSON error
// record, a sentence) is refused, not stored.
inline constexpr std::size_t kMaxPlayerIDLength = 64;

// The player id in the body of a successful add-player or login reply: the body without the quotes
// around it; nullopt when that is empty, longer than kMaxPlayerIDLength, or holds whitespace, control
// characters, markup (<, >, &) or JSON punctuation ({, }, [, ], :, ",", quotes, backslash).
std::optional<std::string> PlayerIDFromReply(std::string_view body);

// The player's place in a rank reply ({"rank": 12, ...}): 1 or more; nullopt for {"rank": null} (no
// score on that level) and for anything that is not such a reply.
std::optional<int> RankFromReply(std::string_view body);

// The rows of a leaderboard reply ({"result":[{"rank":1,"name":"...","score":900,"stars":3}, ...]}), in
// its order; nullopt for anything else. Rows without a whole rank, score and stars are skipped; a name
// is cut to kMaxShownNameBytes.
std::optional<std::vector<LeaderboardRow>> LeaderboardFromReply(std::string_view body);
// The player's row of a rank reply; a row of rank 0 for {"rank": null}; nullopt for anything else.
std::optional<LeaderboardRow> RankRowFromReply(std::string_view body);
inline constexpr std::size_t kMaxShownNameBytes = 96;

}  // namespace Korvo
