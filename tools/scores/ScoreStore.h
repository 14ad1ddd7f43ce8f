// The score server's data behind one interface: games, players, each player's best score per level, and
// the leaderboards over them. SQLite (one file, the default) and PostgreSQL (shared by several servers)
// implement it with the same schema.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    // id, the empty one included, makes a new player with a new random id (NewPlayerId). Returns the
    // player's id; nullopt on a database fault.
    virtual std::optional<std::string> AddPlayer(const std::string& gameID, const std::string& playerID,
                                                 const std::optional<std::string>& facebookID,
                                                 const std::optional<std::string>& name, bool test) = 0;
    // What the server knows of how a score was reached.
    struct ScoreMarks {
        bool verified = false;  // the server replayed the solve and worked the score out itself
        bool hinted = false;    // hint steps were shown during the solve
        bool operator==(const ScoreMarks&) const = default;
    };
    // Keeps the best post per player and level (and when it was first reached): a verified one over any
    // unverified one, then the higher score, then an unaided one over a hinted one of the same score;
    // the stars are the most among posts of the kept one's kind (verified or not).
    virtual Outcome AddScore(const std::string& gameID, const std::string& playerID, int level, int score,
                             int stars, const ScoreMarks& marks) = 0;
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
        long long rank = 0;  // from 1: verified first, then by score, unaided before hinted, then who was first
        std::string name;    // the player's name, maybe empty
        int score = 0;
        int stars = 0;
        ScoreMarks marks;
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

// Where SQLite's write-ahead log is cut back: past it, a checkpoint copies the log into the file and
// truncates it.
inline constexpr std::int64_t kDefaultSqliteLogLimit = std::int64_t{64} << 20;

// Opens the store `location` names: a "postgresql://" or "postgres://" URI (with `poolSize` connections), or
// "sqlite:FILE" or a plain FILE path. Either creates or migrates its schema to the current version. On
// failure returns null with `error` set; the error never holds the URI's password.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, int poolSize, std::string& error,
                                           std::int64_t sqliteLogLimit = kDefaultSqliteLogLimit);

// `location` with any password in it masked, for log lines.
std::string RedactedStoreName(const std::string& location);

// Thrown by a store when the database cannot take the call now (PostgreSQL down, SQLite busy, its disk
// full or its file read-only): nothing of the call happened and the client should try again (503).
struct StoreUnavailable {
    std::string kind;         // for the log: "database unavailable", "database busy", "disk full", ...
    int retryAfterSeconds = 1;
};

// A player id is the only credential a client has, so a new one is 160 bits from the operating system's
// random source, written as 32 characters of lower-case base32 (a-z, 2-7): nothing to guess from the ids
// others were given. nullopt when the random source fails.
std::optional<std::string> NewPlayerId();

// What the stores keep of an id: its SHA-256, so a copy of the database holds no id a client could use.
// Players are joined on an internal key that never leaves the database.
using PlayerIdHash = std::array<unsigned char, 32>;
// nullopt for a text no id of ours can be (the decimal ids of the first servers are ids too): such an
// id names no player.
std::optional<PlayerIdHash> HashOfPlayerId(const std::string& id);
PlayerIdHash Sha256(std::string_view text);

// Microseconds since the epoch: when a score was reached.
std::int64_t ScoreTimeNow();

}  // namespace Scores
