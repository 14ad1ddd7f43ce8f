// Leaderboard and rank reads kept for a short time in front of a store, so a hot level costs the
// database one read per `lifetime` instead of one per request. A write through this server to a level
// drops that level's reads at once (a player sees their own score); writes through other servers show
// within `lifetime`. Every other call goes straight to the store.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "ScoreStore.h"

namespace Scores {

class CachingScoreStore final : public ScoreStore {
  public:
    using Clock = std::chrono::steady_clock;
    CachingScoreStore(std::unique_ptr<ScoreStore> store, Clock::duration lifetime);

    Outcome AddGame(const std::string& gameID, const std::string& name) override;
    std::optional<std::string> AddPlayer(const std::string& gameID, const std::string& playerID,
                                         const std::optional<std::string>& facebookID,
                                         const std::optional<std::string>& name, bool test) override;
    Outcome AddScore(const std::string& gameID, const std::string& playerID, int level, int score, int stars,
                     const ScoreMarks& marks) override;
    Outcome DeletePlayer(const std::string& gameID, const std::string& playerID) override;
    std::optional<std::vector<LevelScore>> PlayerScores(const std::string& gameID,
                                                        const std::string& playerID) override;
    std::optional<std::vector<BoardRow>> Leaderboard(const std::string& gameID, int level, int limit) override;
    PlayerRank Rank(const std::string& gameID, int level, const std::string& playerID) override;
    bool Healthy() override { return _store->Healthy(); }
    Gauges StoreGauges() override { return _store->StoreGauges(); }

  private:
    struct Level {
        std::uint64_t generation = 0;  // bumped by every write to the level: a read begun before it is not kept
        std::map<int, std::pair<Clock::time_point, std::optional<std::vector<BoardRow>>>> boards;  // by limit
        std::map<std::string, std::pair<Clock::time_point, PlayerRank>> ranks;                     // by player
    };
    using Key = std::tuple<std::string, int>;  // game, level

    // Drops what is kept of one level, or of every level of the game (level 0).
    void Forget(const std::string& gameID, int level);
    std::uint64_t Generation(const Key& key);
    template <class Shelf, class Fetch, class Good>
    auto Kept(const Key& level, Shelf Level::*shelf, const typename Shelf::key_type& key, const Fetch& fetch,
              const Good& good);

    std::unique_ptr<ScoreStore> _store;
    Clock::duration _lifetime;
    std::mutex _mutex;
    std::map<Key, Level> _levels;  // under _mutex
    Clock::time_point _nextPurge;  // under _mutex
};

}  // namespace Scores
