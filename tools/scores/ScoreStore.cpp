// SQLite storage of the reference back-end; prepared statements only.
#include "ScoreStore.h"

#include <cstdlib>
#include <string_view>

namespace Scores {
namespace {

constexpr const char* kSchema = R"sql(
PRAGMA foreign_keys = ON;
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS games (
  game_id TEXT PRIMARY KEY,
  name TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  game_id TEXT NOT NULL REFERENCES games(game_id),
  facebook_id TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  test INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS scores (
  player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  level INTEGER NOT NULL,
  score INTEGER NOT NULL,
  stars INTEGER NOT NULL,
  PRIMARY KEY (player, level)
);
)sql";

// A prepared statement that finalizes itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return _stmt != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, long long value) {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    int Step() { return sqlite3_step(_stmt); }
    long long Int(int column) { return sqlite3_column_int64(_stmt, column); }

  private:
    sqlite3_stmt* _stmt = nullptr;
};

// Ids this server hands out are decimal row numbers; anything else names no player.
std::optional<long long> ParseRowId(const std::string& id) {
    if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::strtoll(id.c_str(), nullptr, 10);
}

}  // namespace

ScoreStore::ScoreStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        _error = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        return;
    }
    sqlite3_busy_timeout(_db, 2000);
    Exec(kSchema);
}

ScoreStore::~ScoreStore() { sqlite3_close(_db); }

bool ScoreStore::Exec(const char* sql) {
    // Fixed texts of this file only (schema, transactions): never outside input.
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    _error = message ? message : "database error";
    sqlite3_free(message);
    return false;
}

std::optional<long long> ScoreStore::PlayerRow(const std::string& gameID, const std::string& playerID) {
    const std::optional<long long> row = ParseRowId(playerID);
    if (!row) return std::nullopt;
    Statement find(_db, "SELECT id FROM players WHERE id = ?1 AND game_id = ?2");
    if (!find || find.Bind(1, *row).Bind(2, gameID).Step() != SQLITE_ROW) return std::nullopt;
    return row;
}

ScoreStore::Outcome ScoreStore::AddGame(const std::string& gameID, const std::string& name) {
    std::lock_guard lock(_mutex);
    Statement add(_db,
                  "INSERT INTO games (game_id, name) VALUES (?1, ?2) "
                  "ON CONFLICT (game_id) DO UPDATE SET name = excluded.name");
    return add && add.Bind(1, gameID).Bind(2, name).Step() == SQLITE_DONE ? Outcome::Done : Outcome::Failed;
}

std::optional<std::string> ScoreStore::AddPlayer(const std::string& gameID, const std::string& playerID,
                                                 const std::optional<std::string>& facebookID,
                                                 const std::optional<std::string>& name, bool test) {
    std::lock_guard lock(_mutex);
    // A game is known from its first request on, so registration order does not matter.
    Statement game(_db, "INSERT OR IGNORE INTO games (game_id) VALUES (?1)");
    if (!game || game.Bind(1, gameID).Step() != SQLITE_DONE) return std::nullopt;

    if (const std::optional<long long> row = PlayerRow(gameID, playerID)) {
        Statement update(_db,
                         "UPDATE players SET facebook_id = coalesce(?2, facebook_id), "
                         "name = coalesce(?3, name) WHERE id = ?1");
        if (!update) return std::nullopt;
        update.Bind(1, *row);
        if (facebookID) update.Bind(2, *facebookID);
        if (name) update.Bind(3, *name);
        if (update.Step() != SQLITE_DONE) return std::nullopt;
        return std::to_string(*row);
    }
    Statement insert(_db, "INSERT INTO players (game_id, facebook_id, name, test) VALUES (?1, ?2, ?3, ?4)");
    if (!insert) return std::nullopt;
    insert.Bind(1, gameID).Bind(2, facebookID.value_or("")).Bind(3, name.value_or("")).Bind(4, test ? 1LL : 0LL);
    if (insert.Step() != SQLITE_DONE) return std::nullopt;
    return std::to_string(sqlite3_last_insert_rowid(_db));
}

ScoreStore::Outcome ScoreStore::AddScore(const std::string& gameID, const std::string& playerID, int level, int score,
                                         int stars) {
    std::lock_guard lock(_mutex);
    const std::optional<long long> row = PlayerRow(gameID, playerID);
    if (!row) return Outcome::UnknownPlayer;
    Statement add(_db,
                  "INSERT INTO scores (player, level, score, stars) VALUES (?1, ?2, ?3, ?4) "
                  "ON CONFLICT (player, level) DO UPDATE SET score = max(score, excluded.score), "
                  "stars = max(stars, excluded.stars)");
    if (!add) return Outcome::Failed;
    add.Bind(1, *row).Bind(2, static_cast<long long>(level)).Bind(3, static_cast<long long>(score));
    add.Bind(4, static_cast<long long>(stars));
    return add.Step() == SQLITE_DONE ? Outcome::Done : Outcome::Failed;
}

ScoreStore::Outcome ScoreStore::DeletePlayer(const std::string& gameID, const std::string& playerID) {
    std::lock_guard lock(_mutex);
    const std::optional<long long> row = PlayerRow(gameID, playerID);
    if (!row) return Outcome::UnknownPlayer;
    // The scores go with the player (ON DELETE CASCADE).
    Statement remove(_db, "DELETE FROM players WHERE id = ?1");
    return remove && remove.Bind(1, *row).Step() == SQLITE_DONE ? Outcome::Done : Outcome::Failed;
}

std::optional<std::vector<ScoreStore::LevelScore>> ScoreStore::PlayerScores(const std::string& gameID,
                                                                            const std::string& playerID) {
    std::lock_guard lock(_mutex);
    const std::optional<long long> row = PlayerRow(gameID, playerID);
    if (!row) return std::nullopt;
    Statement list(_db, "SELECT level, score, stars FROM scores WHERE player = ?1 ORDER BY level");
    if (!list) return std::nullopt;
    list.Bind(1, *row);
    std::vector<LevelScore> scores;
    int step = SQLITE_ROW;
    while ((step = list.Step()) == SQLITE_ROW)
        scores.push_back({static_cast<int>(list.Int(0)), static_cast<int>(list.Int(1)), static_cast<int>(list.Int(2))});
    if (step != SQLITE_DONE) return std::nullopt;
    return scores;
}

}  // namespace Scores
