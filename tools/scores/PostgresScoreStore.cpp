// PostgreSQL storage of the score server; prepared statements only.
#include "PostgresScoreStore.h"

#include <iostream>
#include <string_view>
#include <utility>

namespace Scores {
namespace {

// Taken by every server while it migrates, so two starting at once do not both create the tables.
constexpr long long kMigrationLockKey = 0x74696c656c6f6f70;  // "tileloop"

// Each step brings the schema from the version before it; schema_version holds the version.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE games (
  game_id TEXT PRIMARY KEY,
  name TEXT NOT NULL DEFAULT ''
);
CREATE TABLE players (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  game_id TEXT NOT NULL REFERENCES games(game_id),
  facebook_id TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  test BOOLEAN NOT NULL DEFAULT false
);
CREATE TABLE scores (
  player BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  level INTEGER NOT NULL,
  score INTEGER NOT NULL,
  stars INTEGER NOT NULL,
  PRIMARY KEY (player, level)
);
)sql",
    // Leaderboards: the game and the time of the score beside each score, and an index in board order.
    R"sql(
ALTER TABLE scores ADD COLUMN game_id TEXT NOT NULL DEFAULT '';
ALTER TABLE scores ADD COLUMN achieved_at BIGINT NOT NULL DEFAULT 0;
UPDATE scores SET game_id = players.game_id FROM players WHERE players.id = scores.player;
CREATE INDEX scores_board ON scores (game_id, level, score DESC, achieved_at, player);
)sql",
    // Replayed solves: whether the server verified a score and whether hints helped it. Older rows were
    // never replayed, so they stay unverified; the board order puts verified ones first and, at an equal
    // score, an unaided one before a hinted one.
    R"sql(
ALTER TABLE scores ADD COLUMN verified BOOLEAN NOT NULL DEFAULT false;
ALTER TABLE scores ADD COLUMN hinted BOOLEAN NOT NULL DEFAULT false;
DROP INDEX scores_board;
CREATE INDEX scores_board ON scores (game_id, level, verified DESC, score DESC, hinted, achieved_at, player);
)sql",
    // Ids nobody can guess: only the SHA-256 of a player's id is kept; the identity column stays the
    // internal key the scores join on. The first servers' decimal ids keep working for their players.
    R"sql(
ALTER TABLE players ADD COLUMN id_hash BYTEA;
UPDATE players SET id_hash = sha256(convert_to(id::text, 'UTF8'));
ALTER TABLE players ALTER COLUMN id_hash SET NOT NULL;
CREATE UNIQUE INDEX players_id_hash ON players (id_hash);
)sql",
};

struct Prepared {
    const char* name;
    const char* sql;
};
constexpr Prepared kStatements[] = {
    {"add_game",
     "INSERT INTO games (game_id, name) VALUES ($1, $2) ON CONFLICT (game_id) DO UPDATE SET name = excluded.name"},
    {"ensure_game", "INSERT INTO games (game_id) VALUES ($1) ON CONFLICT DO NOTHING"},
    {"update_player",
     "UPDATE players SET facebook_id = coalesce($3, facebook_id), name = coalesce($4, name) "
     "WHERE id_hash = $1::bytea AND game_id = $2"},
    {"insert_player",
     "INSERT INTO players (id_hash, game_id, facebook_id, name, test) VALUES ($5::bytea, $1, $2, $3, $4)"},
    // A post replaces the kept one when it ranks better: verified over unverified, then the higher score,
    // then unaided over hinted; stars are the most of the kept class. Only a better post moves the time.
    {"add_score",
     "INSERT INTO scores (player, game_id, level, score, stars, achieved_at, verified, hinted) "
     "SELECT id, game_id, $3::integer, $4::integer, $5::integer, $6::bigint, $7::boolean, $8::boolean FROM players "
     "WHERE id_hash = $1::bytea AND game_id = $2 "
     "ON CONFLICT (player, level) DO UPDATE SET "
     "score = CASE WHEN (excluded.verified, excluded.score, NOT excluded.hinted) > "
     "(scores.verified, scores.score, NOT scores.hinted) THEN excluded.score ELSE scores.score END, "
     "stars = CASE WHEN excluded.verified <> scores.verified THEN (CASE WHEN excluded.verified THEN excluded.stars "
     "ELSE scores.stars END) ELSE greatest(scores.stars, excluded.stars) END, "
     "hinted = CASE WHEN (excluded.verified, excluded.score, NOT excluded.hinted) > "
     "(scores.verified, scores.score, NOT scores.hinted) THEN excluded.hinted ELSE scores.hinted END, "
     "achieved_at = CASE WHEN (excluded.verified, excluded.score, NOT excluded.hinted) > "
     "(scores.verified, scores.score, NOT scores.hinted) THEN excluded.achieved_at ELSE scores.achieved_at END, "
     "verified = scores.verified OR excluded.verified"},
    {"delete_player", "DELETE FROM players WHERE id_hash = $1::bytea AND game_id = $2"},
    {"player_scores",
     "SELECT s.level, s.score, s.stars FROM players p LEFT JOIN scores s ON s.player = p.id "
     "WHERE p.id_hash = $1::bytea AND p.game_id = $2 ORDER BY s.level"},
    {"leaderboard",
     "SELECT p.name, s.score, s.stars, s.verified, s.hinted FROM scores s JOIN players p ON p.id = s.player "
     "WHERE s.game_id = $1 AND s.level = $2::integer "
     "ORDER BY s.verified DESC, s.score DESC, s.hinted, s.achieved_at, s.player LIMIT $3::integer"},
    {"health", "SELECT 1"},
    // The rows ahead in board order, counted within the player's game and level.
    {"rank",
     "SELECT p.name, s.score, s.stars, (SELECT count(*) FROM scores o WHERE o.game_id = s.game_id "
     "AND o.level = s.level AND (o.verified > s.verified OR (o.verified = s.verified AND (o.score > s.score "
     "OR (o.score = s.score AND (o.hinted < s.hinted OR (o.hinted = s.hinted AND (o.achieved_at < s.achieved_at "
     "OR (o.achieved_at = s.achieved_at AND o.player < s.player))))))))) + 1, s.verified, s.hinted "
     "FROM players p LEFT JOIN scores s ON s.player = p.id AND s.level = $3::integer "
     "WHERE p.id_hash = $1::bytea AND p.game_id = $2"},
};

// libpq ends its messages with a newline; trimming it lets callers put the text inside a longer
// line. The message belongs to the connection and changes with its next call, hence the copy.
std::string ErrorOf(PGconn* connection) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

// Connection faults (08), the server shutting down or not yet up (57P), too many connections or no
// resources (53): the database is away, not the call wrong.
bool IsOutageState(std::string_view state) {
    return state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0 || state.rfind("53", 0) == 0;
}

// A hash as a bytea parameter in text form.
std::string ByteaText(const PlayerIdHash& hash) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "\\x";
    for (const unsigned char byte : hash) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 15]);
    }
    return text;
}

// Prepared statements live in one database session, so this runs once for each new connection and
// again after a reset. It needs the tables to exist already, because the server resolves table and
// column names while preparing.
bool PrepareAll(PGconn* connection, std::string& error) {
    for (const Prepared& statement : kStatements) {
        PGresult* result = PQprepare(connection, statement.name, statement.sql, 0, nullptr);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        // Clearing the result first is fine: ErrorOf reads the message from the connection, not
        // from the result.
        PQclear(result);
        if (!ok) {
            error = std::string("preparing ") + statement.name + ": " + ErrorOf(connection);
            return false;
        }
    }
    return true;
}

// Fixed texts of this file only (schema, transactions): never outside input.
bool Exec(PGconn* connection, const char* sql, std::string& error) {
    PGresult* result = PQexec(connection, sql);
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    // A SELECT, such as the one taking the lock, reports TUPLES_OK; commands without rows report
    // COMMAND_OK.
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    error = ErrorOf(connection);
    return false;
}

// Runs everything in one transaction, so a failed step leaves the schema and the stored version as
// they were. The stored version counts the steps already applied: an empty database is at 0 and
// runs kMigrations[0] and [1], one at version 1 runs just kMigrations[1].
bool Migrate(PGconn* connection, std::string& error) {
    const std::string lock = "SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLockKey) + ")";
    if (!Exec(connection, "BEGIN", error)) return false;
    // Ends the transaction, which also releases the advisory lock. The rollback's own message goes
    // to `ignored`, because `why` may refer to `error` itself and must not be overwritten before
    // it is reported.
    auto fail = [&](const std::string& why) {
        std::string ignored;
        Exec(connection, "ROLLBACK", ignored);
        error = why;
        return false;
    };
    // The lock comes before the version is read: a second server waits here until the first
    // commits, then reads the version that one wrote and finds no steps left.
    if (!Exec(connection, lock.c_str(), error) ||
        !Exec(connection, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", error))
        return fail(error);
    PGresult* read = PQexec(connection, "SELECT version FROM schema_version");
    long long version = 0;
    const bool readOk = PQresultStatus(read) == PGRES_TUPLES_OK;
    // No row means a database that was never migrated; version stays 0 and the row is inserted at
    // the end.
    const bool hasRow = readOk && PQntuples(read) > 0;
    if (hasRow) version = std::stoll(PQgetvalue(read, 0, 0));
    PQclear(read);
    if (!readOk) return fail("cannot read the schema version: " + ErrorOf(connection));
    constexpr long long kCurrent = std::size(kMigrations);
    // An older server must not work on a schema it does not know: with two steps here, a stored
    // version of 3 is refused. An equal version passes and the loop below does nothing.
    if (version > kCurrent)
        return fail("the database has schema version " + std::to_string(version) + ", newer than this server's " +
                    std::to_string(kCurrent));
    for (long long step = version; step < kCurrent; ++step) {
        std::string failure;
        if (!Exec(connection, kMigrations[step], failure))
            return fail("schema step " + std::to_string(step + 1) + ": " + failure);
    }
    // Updating when a row exists and inserting otherwise keeps schema_version at a single row.
    const std::string setVersion = hasRow ? "UPDATE schema_version SET version = " + std::to_string(kCurrent)
                                          : "INSERT INTO schema_version VALUES (" + std::to_string(kCurrent) + ")";
    if (!Exec(connection, setVersion.c_str(), error)) return fail(error);
    return Exec(connection, "COMMIT", error);
}

}  // namespace

// A statement's result, cleared when it goes.
class PostgresScoreStore::Result {
  public:
    explicit Result(PGresult* result = nullptr) : _result(result) {}
    // PQclear accepts null, so an empty or moved-from Result needs no check.
    ~Result() { PQclear(_result); }
    Result(Result&& other) noexcept : _result(std::exchange(other._result, nullptr)) {}
    // The swap hands the old result to `other`, whose destructor clears it, so each PGresult is
    // cleared once.
    Result& operator=(Result&& other) noexcept {
        std::swap(_result, other._result);
        return *this;
    }
    // Tells a fault from success, not whether there are rows: a query that found nothing is still
    // true.
    explicit operator bool() const { return _result != nullptr; }
    int Rows() const { return PQntuples(_result); }
    // Must be asked before Int on a column that can be NULL: libpq returns an empty string for
    // NULL, and std::stoll throws on that.
    bool Null(int row, int column) const { return PQgetisnull(_result, row, column) != 0; }
    std::string Text(int row, int column) const { return PQgetvalue(_result, row, column); }
    long long Int(int row, int column) const { return std::stoll(PQgetvalue(_result, row, column)); }
    // The row count as text, "0" or "1" for the statements that look for one player.
    std::string Affected() const { return PQcmdTuples(_result); }

  private:
    PGresult* _result;
};

// Needs a poolSize of at least 1, since a Lease waits until a connection is idle. On an early
// return the unique_ptr destroys the store, which closes the connections opened so far.
std::unique_ptr<ScoreStore> PostgresScoreStore::Open(const std::string& uri, int poolSize, std::string& error) {
    std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore());
    for (int i = 0; i < poolSize; ++i) {
        PGconn* connection = PQconnectdb(uri.c_str());
        if (!connection) {
            error = "out of memory";
            return nullptr;
        }
        // Recorded before the status check, because a connection that failed to open must be
        // passed to PQfinish too.
        store->_all.push_back(connection);
        if (PQstatus(connection) != CONNECTION_OK) {
            error = ErrorOf(connection);  // libpq's messages name the host and user, never the password
            return nullptr;
        }
        // One connection migrates for all of them, and before PrepareAll, whose statements name
        // the tables and columns the migration creates.
        if (i == 0 && !Migrate(connection, error)) return nullptr;
        if (!PrepareAll(connection, error)) return nullptr;
        store->_pool.Add(connection);
    }
    return store;
}

// Closes leased connections as well as idle ones, so no call may still be running.
PostgresScoreStore::~PostgresScoreStore() {
    for (PGconn* connection : _all) PQfinish(connection);
}

PostgresScoreStore::Result PostgresScoreStore::Run(const char* name,
                                                   const std::vector<std::optional<std::string>>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    Pool<PGconn*>::Lease lease(_pool);
    for (int attempt = 0; attempt < 2; ++attempt) {
        PGresult* result =
            PQexecPrepared(lease.get(), name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(result);
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const bool outage = state && IsOutageState(state);
        PQclear(result);
        if (PQstatus(lease.get()) == CONNECTION_OK) {
            if (outage) throw StoreUnavailable{"database unavailable", 5};
            std::cerr << "tileloop-scores: " + std::string(name) + ": " + ErrorOf(lease.get()) + "\n";
            return Result();
        }
        // The connection broke (the database restarted, a network fault): connect again and retry once.
        // A statement that had run but whose reply was lost may then run twice; every one here is idempotent
        // but insert_player, which at worst leaves an unused player row. While the database stays away,
        // every call ends here: the outage log counts them instead of a line each.
        PQreset(lease.get());
        std::string error;
        if (PQstatus(lease.get()) != CONNECTION_OK || !PrepareAll(lease.get(), error))
            throw StoreUnavailable{"database unavailable", 5};
        std::cerr << "tileloop-scores: a database connection was lost and is back\n";
    }
    throw StoreUnavailable{"database unavailable", 5};
}

// Works as insert or rename: a game that ensure_game created with an empty name gets its name
// here, and adding it again replaces the name.
ScoreStore::Outcome PostgresScoreStore::AddGame(const std::string& gameID, const std::string& name) {
    return Run("add_game", {gameID, name}) ? Outcome::Done : Outcome::Failed;
}

std::optional<std::string> PostgresScoreStore::AddPlayer(const std::string& gameID, const std::string& playerID,
                                                         const std::optional<std::string>& facebookID,
                                                         const std::optional<std::string>& name, bool test) {
    // A game is known from its first request on, so registration order does not matter.
    if (!Run("ensure_game", {gameID})) return std::nullopt;
    if (const std::optional<PlayerIdHash> known = HashOfPlayerId(playerID)) {
        const Result updated = Run("update_player", {ByteaText(*known), gameID, facebookID, name});
        if (!updated) return std::nullopt;
        if (updated.Affected() == "1") return playerID;
    }
    const std::optional<std::string> fresh = NewPlayerId();
    if (!fresh) return std::nullopt;
    const Result inserted = Run("insert_player", {gameID, facebookID.value_or(""), name.value_or(""),
                                                  test ? "true" : "false", ByteaText(Sha256(*fresh))});
    if (!inserted || inserted.Affected() != "1") return std::nullopt;
    return fresh;
}

ScoreStore::Outcome PostgresScoreStore::AddScore(const std::string& gameID, const std::string& playerID, int level,
                                                 int score, int stars, const ScoreMarks& marks) {
    const std::optional<PlayerIdHash> player = HashOfPlayerId(playerID);
    if (!player) return Outcome::UnknownPlayer;
    const Result added = Run("add_score", {ByteaText(*player), gameID, std::to_string(level), std::to_string(score),
                                           std::to_string(stars), std::to_string(ScoreTimeNow()),
                                           marks.verified ? "true" : "false", marks.hinted ? "true" : "false"});
    if (!added) return Outcome::Failed;
    return added.Affected() == "1" ? Outcome::Done : Outcome::UnknownPlayer;
}

ScoreStore::Outcome PostgresScoreStore::DeletePlayer(const std::string& gameID, const std::string& playerID) {
    const std::optional<PlayerIdHash> player = HashOfPlayerId(playerID);
    if (!player) return Outcome::UnknownPlayer;
    // The scores go with the player (ON DELETE CASCADE).
    const Result removed = Run("delete_player", {ByteaText(*player), gameID});
    if (!removed) return Outcome::Failed;
    return removed.Affected() == "1" ? Outcome::Done : Outcome::UnknownPlayer;
}

std::optional<std::vector<ScoreStore::LevelScore>> PostgresScoreStore::PlayerScores(const std::string& gameID,
                                                                                    const std::string& playerID) {
    const std::optional<PlayerIdHash> player = HashOfPlayerId(playerID);
    if (!player) return std::nullopt;
    const Result list = Run("player_scores", {ByteaText(*player), gameID});
    if (!list || list.Rows() == 0) return std::nullopt;
    std::vector<LevelScore> scores;
    for (int r = 0; r < list.Rows(); ++r) {
        if (list.Null(r, 0)) continue;  // the player, without any score
        scores.push_back(
            {static_cast<int>(list.Int(r, 0)), static_cast<int>(list.Int(r, 1)), static_cast<int>(list.Int(r, 2))});
    }
    return scores;
}

std::optional<std::vector<ScoreStore::BoardRow>> PostgresScoreStore::Leaderboard(const std::string& gameID, int level,
                                                                                 int limit) {
    const Result board = Run("leaderboard", {gameID, std::to_string(level), std::to_string(limit)});
    if (!board) return std::nullopt;
    std::vector<BoardRow> rows;
    rows.reserve(static_cast<size_t>(board.Rows()));
    for (int r = 0; r < board.Rows(); ++r)
        rows.push_back(
            {r + 1LL, board.Text(r, 0), static_cast<int>(board.Int(r, 1)), static_cast<int>(board.Int(r, 2)),
             {board.Text(r, 3) == "t", board.Text(r, 4) == "t"}});
    return rows;
}

ScoreStore::PlayerRank PostgresScoreStore::Rank(const std::string& gameID, int level, const std::string& playerID) {
    const std::optional<PlayerIdHash> player = HashOfPlayerId(playerID);
    if (!player) return {Outcome::UnknownPlayer, std::nullopt};
    const Result rank = Run("rank", {ByteaText(*player), gameID, std::to_string(level)});
    if (!rank) return {};
    if (rank.Rows() == 0) return {Outcome::UnknownPlayer, std::nullopt};
    if (rank.Null(0, 1)) return {Outcome::Done, std::nullopt};
    return {Outcome::Done,
            BoardRow{rank.Int(0, 3), rank.Text(0, 0), static_cast<int>(rank.Int(0, 1)), static_cast<int>(rank.Int(0, 2)),
                     {rank.Text(0, 4) == "t", rank.Text(0, 5) == "t"}}};
}

bool PostgresScoreStore::Healthy() { return static_cast<bool>(Run("health", {})); }

ScoreStore::Gauges PostgresScoreStore::StoreGauges() {
    Gauges gauges;
    gauges.poolSize = static_cast<int>(_all.size());
    gauges.poolInUse = gauges.poolSize - static_cast<int>(_pool.Idle());
    return gauges;
}

}  // namespace Scores
