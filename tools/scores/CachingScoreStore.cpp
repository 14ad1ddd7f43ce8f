// The short-lived read cache of leaderboards and ranks.
#include "CachingScoreStore.h"

namespace Scores {

// Keeps leaderboards and ranks for a limited time in front of another ScoreStore, which it owns.
// Leaderboard and Rank go through Kept, which answers from _levels or asks the store; writes go to
// the store first and then call Forget for the levels they may have changed. Forget also raises a
// generation number, by which Kept notices a write that came during its fetch. The mutex guards
// the table but is not held during store calls, so two simultaneous misses may both reach the
// store.
CachingScoreStore::CachingScoreStore(std::unique_ptr<ScoreStore> store, Clock::duration lifetime)
    : _store(std::move(store)), _lifetime(lifetime) {}

// A positive level clears that level alone; 0 or less clears the levels of the game that are in
// the table.
void CachingScoreStore::Forget(const std::string& gameID, int level) {
    std::lock_guard lock(_mutex);
    if (level > 0) {
        Level& kept = _levels[{gameID, level}];
        ++kept.generation;
        kept.boards.clear();
        kept.ranks.clear();
        return;
    }
    // Keys sort by game and then level, so a game's levels are neighbours and the walk can stop at
    // the first other game.
    for (auto it = _levels.lower_bound({gameID, 0}); it != _levels.end() && std::get<0>(it->first) == gameID; ++it) {
        ++it->second.generation;
        it->second.boards.clear();
        it->second.ranks.clear();
    }
}

// Returns the level's current generation and, at most once per ten lifetimes, purges expired
// entries on the way.
std::uint64_t CachingScoreStore::Generation(const Key& key) {
    std::lock_guard lock(_mutex);
    const auto now = Clock::now();
    // Levels nobody reads any more are dropped now and then, so the table stays as large as what is hot.
    if (now >= _nextPurge) {
        _nextPurge = now + 10 * _lifetime;
        for (auto it = _levels.begin(); it != _levels.end();) {
            // Each entry pairs its expiry time with its value; `<=` here matches the strict `<` in
            // Kept.
            std::erase_if(it->second.boards, [now](const auto& e) { return e.second.first <= now; });
            std::erase_if(it->second.ranks, [now](const auto& e) { return e.second.first <= now; });
            // The level being asked for stays even when empty, so that the purge does not reset
            // the generation returned below.
            it = it->second.boards.empty() && it->second.ranks.empty() && it->first != key ? _levels.erase(it)
                                                                                           : std::next(it);
        }
    }
    // Creates the level if absent, so a Forget of the whole game during the coming fetch finds it
    // and raises its number.
    return _levels[key].generation;
}

ScoreStore::Outcome CachingScoreStore::AddGame(const std::string& gameID, const std::string& name) {
    return _store->AddGame(gameID, name);
}

std::optional<std::string> CachingScoreStore::AddPlayer(const std::string& gameID, const std::string& playerID,
                                                        const std::optional<std::string>& facebookID,
                                                        const std::optional<std::string>& name, bool test) {
    auto id = _store->AddPlayer(gameID, playerID, facebookID, name, test);
    if (name) Forget(gameID, 0);  // a new name shows on every board of the game
    return id;
}

ScoreStore::Outcome CachingScoreStore::AddScore(const std::string& gameID, const std::string& playerID, int level,
                                                int score, int stars, const ScoreMarks& marks) {
    const Outcome outcome = _store->AddScore(gameID, playerID, level, score, stars, marks);
    Forget(gameID, level);  // also after a failure: the write may have landed
    return outcome;
}

// The player may have scores on any level, so the whole game is forgotten, whatever the outcome.
ScoreStore::Outcome CachingScoreStore::DeletePlayer(const std::string& gameID, const std::string& playerID) {
    const Outcome outcome = _store->DeletePlayer(gameID, playerID);
    Forget(gameID, 0);
    return outcome;
}

// Not cached: each call reads from the store.
std::optional<std::vector<ScoreStore::LevelScore>> CachingScoreStore::PlayerScores(const std::string& gameID,
                                                                                   const std::string& playerID) {
    return _store->PlayerScores(gameID, playerID);
}

// A read kept in `shelf` (a level's boards or ranks) under `key`, else fetched and kept when `good` says
// so and no write to the level came meanwhile.
template <class Shelf, class Fetch, class Good>
auto CachingScoreStore::Kept(const Key& level, Shelf Level::*shelf, const typename Shelf::key_type& key,
                             const Fetch& fetch, const Good& good) {
    {
        // The inner block releases this lock before Generation takes the same mutex.
        std::lock_guard lock(_mutex);
        const auto found = _levels.find(level);
        if (found != _levels.end()) {
            const auto kept = (found->second.*shelf).find(key);
            if (kept != (found->second.*shelf).end() && Clock::now() < kept->second.first) return kept->second.second;
        }
    }
    // Must be read before the fetch: if it is 4 here and a score written meanwhile makes it 5, the
    // value is returned but not kept.
    const std::uint64_t generation = Generation(level);
    auto value = fetch();
    // A failed read is not kept, so the next call asks the store again.
    if (!good(value)) return value;
    std::lock_guard lock(_mutex);
    Level& kept = _levels[level];
    // The lifetime runs from the end of the fetch, not its start.
    if (kept.generation == generation) (kept.*shelf)[key] = {Clock::now() + _lifetime, value};
    return value;
}

// The limit is the key, so a top 10 and a top 50 are kept separately. A board without rows is kept
// too; only a missing result is not.
std::optional<std::vector<ScoreStore::BoardRow>> CachingScoreStore::Leaderboard(const std::string& gameID, int level,
                                                                                int limit) {
    return Kept(
        {gameID, level}, &Level::boards, limit, [&] { return _store->Leaderboard(gameID, level, limit); },
        [](const std::optional<std::vector<BoardRow>>& rows) { return rows.has_value(); });
}

// Only a Done rank is kept; other outcomes are fetched anew on each call.
ScoreStore::PlayerRank CachingScoreStore::Rank(const std::string& gameID, int level, const std::string& playerID) {
    return Kept(
        {gameID, level}, &Level::ranks, playerID, [&] { return _store->Rank(gameID, level, playerID); },
        [](const PlayerRank& rank) { return rank.outcome == Outcome::Done; });
}

}  // namespace Scores
