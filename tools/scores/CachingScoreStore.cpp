// The short-lived read cache of leaderboards and ranks.
#include "CachingScoreStore.h"

namespace Scores {

CachingScoreStore::CachingScoreStore(std::unique_ptr<ScoreStore> store, Clock::duration lifetime)
    : _store(std::move(store)), _lifetime(lifetime) {}

void CachingScoreStore::Forget(const std::string& gameID, int level) {
    std::lock_guard lock(_mutex);
    if (level > 0) {
        Level& kept = _levels[{gameID, level}];
        ++kept.generation;
        kept.boards.clear();
        kept.ranks.clear();
        return;
    }
    for (auto it = _levels.lower_bound({gameID, 0}); it != _levels.end() && std::get<0>(it->first) == gameID; ++it) {
        ++it->second.generation;
        it->second.boards.clear();
        it->second.ranks.clear();
    }
}

std::uint64_t CachingScoreStore::Generation(const Key& key) {
    std::lock_guard lock(_mutex);
    const auto now = Clock::now();
    // Levels nobody reads any more are dropped now and then, so the table stays as large as what is hot.
    if (now >= _nextPurge) {
        _nextPurge = now + 10 * _lifetime;
        for (auto it = _levels.begin(); it != _levels.end();) {
            std::erase_if(it->second.boards, [now](const auto& e) { return e.second.first <= now; });
            std::erase_if(it->second.ranks, [now](const auto& e) { return e.second.first <= now; });
            it = it->second.boards.empty() && it->second.ranks.empty() && it->first != key ? _levels.erase(it)
                                                                                           : std::next(it);
        }
    }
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
                                                int score, int stars) {
    const Outcome outcome = _store->AddScore(gameID, playerID, level, score, stars);
    Forget(gameID, level);  // also after a failure: the write may have landed
    return outcome;
}

ScoreStore::Outcome CachingScoreStore::DeletePlayer(const std::string& gameID, const std::string& playerID) {
    const Outcome outcome = _store->DeletePlayer(gameID, playerID);
    Forget(gameID, 0);
    return outcome;
}

std::optional<std::vector<ScoreStore::LevelScore>> CachingScoreStore::PlayerScores(const std::string& gameID,
                                                                                   const std::string& playerID) {
    return _store->PlayerScores(gameID, playerID);
}

std::optional<std::vector<ScoreStore::BoardRow>> CachingScoreStore::Leaderboard(const std::string& gameID, int level,
                                                                                int limit) {
    const Key key{gameID, level};
    {
        std::lock_guard lock(_mutex);
        const auto found = _levels.find(key);
        if (found != _levels.end()) {
            const auto board = found->second.boards.find(limit);
            if (board != found->second.boards.end() && Clock::now() < board->second.first) return board->second.second;
        }
    }
    const std::uint64_t generation = Generation(key);
    auto rows = _store->Leaderboard(gameID, level, limit);
    if (!rows) return rows;
    std::lock_guard lock(_mutex);
    Level& kept = _levels[key];
    if (kept.generation == generation) kept.boards[limit] = {Clock::now() + _lifetime, *rows};
    return rows;
}

ScoreStore::PlayerRank CachingScoreStore::Rank(const std::string& gameID, int level, const std::string& playerID) {
    const Key key{gameID, level};
    {
        std::lock_guard lock(_mutex);
        const auto found = _levels.find(key);
        if (found != _levels.end()) {
            const auto rank = found->second.ranks.find(playerID);
            if (rank != found->second.ranks.end() && Clock::now() < rank->second.first) return rank->second.second;
        }
    }
    const std::uint64_t generation = Generation(key);
    PlayerRank rank = _store->Rank(gameID, level, playerID);
    if (rank.outcome != Outcome::Done) return rank;
    std::lock_guard lock(_mutex);
    Level& kept = _levels[key];
    if (kept.generation == generation) kept.ranks[playerID] = {Clock::now() + _lifetime, rank};
    return rank;
}

}  // namespace Scores
