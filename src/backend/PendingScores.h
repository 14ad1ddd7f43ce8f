// Scores the back-end has not taken yet, oldest first, as the preference store keeps them between runs.
// Bounded: past kMaxPendingScores the oldest is dropped, so a player who never reaches the back-end
// cannot grow the store without end.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace Korvo {

struct PendingScore {
    int level = 0;
    int score = 0;
    int stars = 0;
    std::optional<std::string> shifts;  // the solve's kept shifts; none from an older run's store
    int hints = 0;                      // hint steps shown during the solve
    bool operator==(const PendingScore&) const = default;
};

// A stored shifts text longer than this is not kept (the game never writes one: 256 moves at most).
inline constexpr std::size_t kMaxPendingShiftBytes = 4096;

inline constexpr std::size_t kMaxPendingScores = 200;

class PendingScores {
  public:
    // The stored form: a JSON array of [level, score, stars, shifts, hints] (older runs stored
    // [level, score, stars]: read without shifts). A text that is not that form reads as no scores and
    // `error` says why; entries of any other shape are skipped.
    static PendingScores FromText(std::string_view text, std::string* error = nullptr);
    std::string ToText() const;

    // Appends; drops the oldest when the bound is passed.
    void Add(const PendingScore& score);
    void DropOldest();

    bool empty() const { return _scores.empty(); }
    std::size_t size() const { return _scores.size(); }
    const PendingScore& oldest() const { return _scores.front(); }
    const std::deque<PendingScore>& scores() const { return _scores; }

  private:
    std::deque<PendingScore> _scores;
};

}  // namespace Korvo
