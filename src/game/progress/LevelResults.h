// The player's best result per level (fewest moves and the stars they earned), kept beside the
// progress record under its own key, so the record and its digest stay as they are.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/model/ParseResult.h"
#include "game/model/SolveScore.h"

namespace Game {

// Key in the engine preference store; the saved progress record never holds these results.
inline constexpr std::string_view kBestResultsKey = "Tileloop.bestResults";

// `moves` are the moves the solve kept (what is stored and judged); `made` all the moves the counter
// showed, undone ones too (0 where not known: a stored best). `hinted`: hint steps were shown.
struct LevelResult {
    int moves = 0;
    int shortest = 0;
    int stars = 0;
    int made = 0;
    bool hinted = false;
    bool operator==(const LevelResult&) const = default;
};

class LevelResults {
  public:
    // Keeps `result` when the level has none yet, it took fewer moves, or it took as many without a hint
    // where the best had one (so a hinted best keeps its mark until an unaided solve replaces it);
    // returns whether it did.
    bool Offer(int level, const LevelResult& result);
    std::optional<LevelResult> Best(int level) const;
    bool empty() const { return _best.empty(); }

    // {"1":{"moves":4,"shortest":3,"stars":2},"2":{"moves":1,"shortest":1,"stars":3,"hinted":true},...}
    std::string ToJson() const;
    // Entries with a level number and non-negative counts; anything else is refused as a whole.
    static ParseResult<LevelResults> FromJson(std::string_view text);

  private:
    std::map<int, LevelResult> _best;
};

}  // namespace Game
