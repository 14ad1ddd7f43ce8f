// The score server's data behind one interface: games, players, each player's best score per level, and
// the leaderboards over them. SQLite (one file, the default) and PostgreSQL (shared by several servers)
// implement it with the same schema.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Scores {

// Calls may come from any of the server's worker threads at once.
class ScoreStore {
  public:
    virtual ~ScoreStore() = default;

    enum class Outcome { Done, UnknownPlayer, Failed };

    // Registers the game or renames it.
    virtual Outcome AddGame(const std::string& gameID, const std::string& name) = 0;
    // An id of a player of this game is kept (facebookID and name are updated when given); any other
    // id, the empty one included, makes a new player with an id from the database. Returns the player's
    // id; nullopt on a database fault.
    virtual std::optional<std::string> AddPlayer(const std::string& gameID, const std::string& playerID,
                                                 const std::optional<std::string>& facebookID,
                                                 const std::optional<std::string>& name, bool test) = 0;
    // Keeps the best score (and when it was first reached) and the most stars per player and level.
    virtual Outcome AddScore(const std::string& gameID, const std::string& playerID, int level, int score,
                             int stars) = 0;
    // Removes the player and every score of theirs.
    virtual Outcome DeletePlayer(const std::string& gameID, const std::string& playerID) = 0;

    struct LevelScore {
        int level = 0;
        int score = 0;
        int stars = 0;
    };
    // The player's best per level, by level; nullopt for an unknown player or a database fault.
    virtual std::optional<std::vector<LevelScore>> PlayerScores(const std::string& gameID,
                                                                const std::string& playerID) = 0;

    struct BoardRow {
        long long rank = 0;  // from 1; equal scores ranked by who reached them first
        std::string name;    // the player's name, maybe empty
        int score = 0;
        int stars = 0;
    };
    // The best `limit` of a level, best first; nullopt on a database fault.
    virtual std::optional<std::vector<BoardRow>> Leaderboard(const std::string& gameID, int level, int limit) = 0;

    struct PlayerRank {
        Outcome outcome = Outcome::Failed;
        std::optional<BoardRow> row;  // none when the player has no score on the level
    };
    // Where the player stands on the level, with the same order as Leaderboard.
    virtual PlayerRank Rank(const std::string& gameID, int level, const std::string& playerID) = 0;

    // True while the database answers a trivial read: what a load balancer's health check asks.
    virtual bool Healthy() = 0;
    struct Gauges {
        int poolSize = 0;   // database connections of the pool
        int poolInUse = 0;  // of those, leased by a request now
        std::optional<std::int64_t> logBytes;  // SQLite's write-ahead log
    };
    virtual Gauges StoreGauges() = 0;
};

// Opens the store `location` names: a "postgresql://" or "postgres://" URI (with `poolSize` connections), or
// "sqlite:FILE" or a plain FILE path. Either creates or migrates its schema to the current version. On
// failure returns null with `error` set; the error never holds the URI's password.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, int poolSize, std::string& error);

// `location` with any password in it masked, for log lines.
std::string RedactedStoreName(const std::string& location);

// Ids this server hands out are decimal row numbers; anything else names no player.
std::optional<long long> ParsePlayerRow(const std::string& id);

// Microseconds since the epoch: when a score was reached.
std::int64_t ScoreTimeNow();

}  // namespace Scores
