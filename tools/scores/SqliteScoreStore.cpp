// SQLite storage of the score server; prepared statements only.
#include "SqliteScoreStore.h"

#include <chrono>

namespace Scores {
namespace {

// Each step brings the schema from the version before it; PRAGMA user_version holds the version.
// Version 1 is the first server's schema (its files have user_version 0 and these tables already).
constexpr const char* kMigrations[] = {
    R"sql(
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
)sql",
    // Leaderboards: the game and the time of the score beside each score, and an index in board order.
    R"sql(
ALTER TABLE scores ADD COLUMN game_id TEXT NOT NULL DEFAULT '';
ALTER TABLE scores ADD COLUMN achieved_at INTEGER NOT NULL DEFAULT 0;
UPDATE scores SET game_id = (SELECT game_id FROM players WHERE players.id = scores.player);
CREATE INDEX scores_board ON scores (game_id, level, score DESC, achieved_at, player);
)sql",
};

constexpr const char* kAddGame =
    "INSERT INTO games (game_id, name) VALUES (?1, ?2) ON CONFLICT (game_id) DO UPDATE SET name = excluded.name";
constexpr const char* kEnsureGame = "INSERT OR IGNORE INTO games (game_id) VALUES (?1)";
constexpr const char* kUpdatePlayer =
    "UPDATE players SET facebook_id = coalesce(?3, facebook_id), name = coalesce(?4, name) "
    "WHERE id = ?1 AND game_id = ?2";
constexpr const char* kInsertPlayer = "INSERT INTO players (game_id, facebook_id, name, test) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kAddScore =
    "INSERT INTO scores (player, game_id, level, score, stars, achieved_at) "
    "SELECT id, game_id, ?3, ?4, ?5, ?6 FROM players WHERE id = ?1 AND game_id = ?2 "
    "ON CONFLICT (player, level) DO UPDATE SET score = max(score, excluded.score), "
    "stars = max(stars, excluded.stars), "
    "achieved_at = CASE WHEN excluded.score > score THEN excluded.achieved_at ELSE achieved_at END";
constexpr const char* kDeletePlayer = "DELETE FROM players WHERE id = ?1 AND game_id = ?2";
constexpr const char* kPlayerScores =
    "SELECT s.level, s.score, s.stars FROM players p LEFT JOIN scores s ON s.player = p.id "
    "WHERE p.id = ?1 AND p.game_id = ?2 ORDER BY s.level";
constexpr const char* kLeaderboard =
    "SELECT p.name, s.score, s.stars FROM scores s JOIN players p ON p.id = s.player "
    "WHERE s.game_id = ?1 AND s.level = ?2 ORDER BY s.score DESC, s.achieved_at, s.player LIMIT ?3";
constexpr const char* kRank =
    "SELECT p.name, s.score, s.stars, (SELECT count(*) FROM scores o WHERE o.game_id = s.game_id "
    "AND o.level = s.level AND (o.score > s.score OR (o.score = s.score AND (o.achieved_at < s.achieved_at "
    "OR (o.achieved_at = s.achieved_at AND o.player < s.player))))) + 1 "
    "FROM players p LEFT JOIN scores s ON s.player = p.id AND s.level = ?3 WHERE p.id = ?1 AND p.game_id = ?2";

// Connections that only read, beside the writer.
constexpr int kReaders = 4;
// How often the write-ahead log is copied into the database file.
constexpr auto kCheckpointEvery = std::chrono::milliseconds(250);

}  // namespace

// Binds and steps a cached statement; resets it when done so the next call starts clean.
class SqliteScoreStore::Statement {
  public:
    Statement(Link& link, const char* sql) : _stmt(link.Prepared(sql)) {}
    ~Statement() {
        if (_stmt) {
            sqlite3_reset(_stmt);
            sqlite3_clear_bindings(_stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return _stmt != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, const std::optional<std::string>& text) {
        if (text) Bind(index, *text);  // unbound is NULL
        return *this;
    }
    Statement& Bind(int index, long long value) {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    int Step() { return sqlite3_step(_stmt); }
    bool Null(int column) { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }
    long long Int(int column) { return sqlite3_column_int64(_stmt, column); }
    std::string Text(int column) {
        const unsigned char* text = sqlite3_column_text(_stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    }

  private:
    sqlite3_stmt* _stmt;
};

bool SqliteScoreStore::Connect(const std::filesystem::path& file, Link& link, std::string& error) {
    if (sqlite3_open_v2(file.c_str(), &link.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = link.db ? sqlite3_errmsg(link.db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(link.db, 2000);
    // 64 MiB of page cache: a million scores and their board index stay in memory.
    char* message = nullptr;
    if (sqlite3_exec(link.db, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -65536", nullptr, nullptr, &message) ==
        SQLITE_OK)
        return true;
    error = message ? message : "database error";
    sqlite3_free(message);
    return false;
}

std::unique_ptr<ScoreStore> SqliteScoreStore::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore());
    // The writer never checkpoints: a thread of its own does, so no commit waits for one.
    if (!Connect(file, store->_writer, error) || !store->Exec("PRAGMA journal_mode = WAL", error) ||
        !store->Exec("PRAGMA wal_autocheckpoint = 0", error) || !store->Migrate(error) ||
        !Connect(file, store->_checkpointer, error))
        return nullptr;
    store->_checkpoints = std::thread([raw = store.get()] { raw->CheckpointLoop(); });
    for (int i = 0; i < kReaders; ++i) {
        auto& link = store->_readerLinks.emplace_back(std::make_unique<Link>());
        if (!Connect(file, *link, error)) return nullptr;
        store->_readers.Add(link.get());
    }
    return store;
}

SqliteScoreStore::~SqliteScoreStore() {
    {
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stop.notify_all();
    if (_checkpoints.joinable()) _checkpoints.join();
}

void SqliteScoreStore::CheckpointLoop() {
    std::unique_lock lock(_stopMutex);
    while (!_stop.wait_for(lock, kCheckpointEvery, [this] { return _stopping; })) {
        lock.unlock();
        // PASSIVE: copies what no reader still needs into the file, never waiting for the writer.
        sqlite3_wal_checkpoint_v2(_checkpointer.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}

SqliteScoreStore::Link::~Link() {
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    sqlite3_close(db);
}

sqlite3_stmt* SqliteScoreStore::Link::Prepared(const char* sql) {
    auto& stmt = statements[sql];
    if (!stmt) sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    return stmt;
}

bool SqliteScoreStore::Exec(const char* sql, std::string& error) {
    // Fixed texts of this file only (schema, transactions): never outside input.
    char* message = nullptr;
    if (sqlite3_exec(_writer.db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : "database error";
    sqlite3_free(message);
    return false;
}

bool SqliteScoreStore::Migrate(std::string& error) {
    // One writer at a time: a second server on the same file waits here, then finds the work done.
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    long long version = 0;
    {
        Statement read(_writer, "PRAGMA user_version");
        if (read && read.Step() == SQLITE_ROW)
            version = read.Int(0);
        else
            version = -1;
    }
    if (version < 0) {
        Exec("ROLLBACK", error);
        error = "cannot read the schema version";
        return false;
    }
    constexpr long long kCurrent = std::size(kMigrations);
    if (version > kCurrent) {
        Exec("ROLLBACK", error);
        error = "the database has schema version " + std::to_string(version) + ", newer than this server's " +
                std::to_string(kCurrent);
        return false;
    }
    for (long long step = version; step < kCurrent; ++step) {
        std::string failure;
        if (!Exec(kMigrations[step], failure)) {
            Exec("ROLLBACK", error);
            error = "schema step " + std::to_string(step + 1) + ": " + failure;
            return false;
        }
    }
    // PRAGMA takes no bound parameter; the value is this file's own constant.
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(kCurrent);
    return Exec(setVersion.c_str(), error) && Exec("COMMIT", error);
}

bool SqliteScoreStore::Commit(const std::function<void()>& write) {
    PendingWrite mine{&write};
    std::unique_lock queue(_queueMutex);
    _pending.push_back(&mine);
    while (!mine.done) {
        if (_committing) {
            _batchDone.wait(queue);
            continue;
        }
        // No batch runs: this thread runs every write waiting now, its own among them.
        _committing = true;
        std::vector<PendingWrite*> batch;
        batch.swap(_pending);
        queue.unlock();
        bool committed = false;
        {
            std::lock_guard lock(_mutex);
            std::string error;
            if (Exec("BEGIN IMMEDIATE", error)) {
                for (PendingWrite* pending : batch) (*pending->write)();
                committed = Exec("COMMIT", error);
                if (!committed) Exec("ROLLBACK", error);
            }
        }
        queue.lock();
        for (PendingWrite* pending : batch) {
            pending->committed = committed;
            pending->done = true;
        }
        _committing = false;
        _batchDone.notify_all();
    }
    return mine.committed;
}

ScoreStore::Outcome SqliteScoreStore::AddGame(const std::string& gameID, const std::string& name) {
    Outcome outcome = Outcome::Failed;
    const bool committed = Commit([&] {
        Statement add(_writer, kAddGame);
        if (add && add.Bind(1, gameID).Bind(2, name).Step() == SQLITE_DONE) outcome = Outcome::Done;
    });
    return committed ? outcome : Outcome::Failed;
}

std::optional<std::string> SqliteScoreStore::AddPlayer(const std::string& gameID, const std::string& playerID,
                                                       const std::optional<std::string>& facebookID,
                                                       const std::optional<std::string>& name, bool test) {
    std::optional<std::string> id;
    const bool committed = Commit([&] {
        // A game is known from its first request on, so registration order does not matter.
        Statement game(_writer, kEnsureGame);
        if (!game || game.Bind(1, gameID).Step() != SQLITE_DONE) return;
        if (const std::optional<long long> row = ParsePlayerRow(playerID)) {
            Statement update(_writer, kUpdatePlayer);
            if (!update || update.Bind(1, *row).Bind(2, gameID).Bind(3, facebookID).Bind(4, name).Step() != SQLITE_DONE)
                return;
            if (sqlite3_changes(_writer.db) == 1) {
                id = std::to_string(*row);
                return;
            }
        }
        Statement insert(_writer, kInsertPlayer);
        if (!insert) return;
        insert.Bind(1, gameID).Bind(2, facebookID.value_or("")).Bind(3, name.value_or("")).Bind(4, test ? 1LL : 0LL);
        if (insert.Step() == SQLITE_DONE) id = std::to_string(sqlite3_last_insert_rowid(_writer.db));
    });
    return committed ? id : std::nullopt;
}

ScoreStore::Outcome SqliteScoreStore::AddScore(const std::string& gameID, const std::string& playerID, int level,
                                               int score, int stars) {
    const std::optional<long long> row = ParsePlayerRow(playerID);
    if (!row) return Outcome::UnknownPlayer;
    Outcome outcome = Outcome::Failed;
    const bool committed = Commit([&] {
        Statement add(_writer, kAddScore);
        if (!add) return;
        add.Bind(1, *row).Bind(2, gameID).Bind(3, static_cast<long long>(level));
        add.Bind(4, static_cast<long long>(score)).Bind(5, static_cast<long long>(stars));
        add.Bind(6, static_cast<long long>(ScoreTimeNow()));
        if (add.Step() == SQLITE_DONE)
            outcome = sqlite3_changes(_writer.db) == 1 ? Outcome::Done : Outcome::UnknownPlayer;
    });
    return committed ? outcome : Outcome::Failed;
}

ScoreStore::Outcome SqliteScoreStore::DeletePlayer(const std::string& gameID, const std::string& playerID) {
    const std::optional<long long> row = ParsePlayerRow(playerID);
    if (!row) return Outcome::UnknownPlayer;
    Outcome outcome = Outcome::Failed;
    const bool committed = Commit([&] {
        // The scores go with the player (ON DELETE CASCADE).
        Statement remove(_writer, kDeletePlayer);
        if (remove && remove.Bind(1, *row).Bind(2, gameID).Step() == SQLITE_DONE)
            outcome = sqlite3_changes(_writer.db) == 1 ? Outcome::Done : Outcome::UnknownPlayer;
    });
    return committed ? outcome : Outcome::Failed;
}

std::optional<std::vector<ScoreStore::LevelScore>> SqliteScoreStore::PlayerScores(const std::string& gameID,
                                                                                  const std::string& playerID) {
    const std::optional<long long> row = ParsePlayerRow(playerID);
    if (!row) return std::nullopt;
    Pool<Link*>::Lease reader(_readers);
    Statement list(*reader.get(), kPlayerScores);
    if (!list) return std::nullopt;
    list.Bind(1, *row).Bind(2, gameID);
    std::vector<LevelScore> scores;
    bool known = false;
    int step = SQLITE_ROW;
    while ((step = list.Step()) == SQLITE_ROW) {
        known = true;
        if (list.Null(0)) continue;  // the player, without any score
        scores.push_back({static_cast<int>(list.Int(0)), static_cast<int>(list.Int(1)), static_cast<int>(list.Int(2))});
    }
    if (step != SQLITE_DONE || !known) return std::nullopt;
    return scores;
}

std::optional<std::vector<ScoreStore::BoardRow>> SqliteScoreStore::Leaderboard(const std::string& gameID, int level,
                                                                               int limit) {
    Pool<Link*>::Lease reader(_readers);
    Statement board(*reader.get(), kLeaderboard);
    if (!board) return std::nullopt;
    board.Bind(1, gameID).Bind(2, static_cast<long long>(level)).Bind(3, static_cast<long long>(limit));
    std::vector<BoardRow> rows;
    int step = SQLITE_ROW;
    while ((step = board.Step()) == SQLITE_ROW)
        rows.push_back({static_cast<long long>(rows.size()) + 1, board.Text(0), static_cast<int>(board.Int(1)),
                        static_cast<int>(board.Int(2))});
    if (step != SQLITE_DONE) return std::nullopt;
    return rows;
}

ScoreStore::PlayerRank SqliteScoreStore::Rank(const std::string& gameID, int level, const std::string& playerID) {
    const std::optional<long long> row = ParsePlayerRow(playerID);
    if (!row) return {Outcome::UnknownPlayer, std::nullopt};
    Pool<Link*>::Lease reader(_readers);
    Statement rank(*reader.get(), kRank);
    if (!rank) return {};
    const int step = rank.Bind(1, *row).Bind(2, gameID).Bind(3, static_cast<long long>(level)).Step();
    if (step == SQLITE_DONE) return {Outcome::UnknownPlayer, std::nullopt};
    if (step != SQLITE_ROW) return {};
    if (rank.Null(1)) return {Outcome::Done, std::nullopt};
    return {Outcome::Done,
            BoardRow{rank.Int(3), rank.Text(0), static_cast<int>(rank.Int(1)), static_cast<int>(rank.Int(2))}};
}

bool SqliteScoreStore::Healthy() {
    Pool<Link*>::Lease reader(_readers);
    Statement probe(*reader.get(), "SELECT 1");
    return probe && probe.Step() == SQLITE_ROW;
}

ScoreStore::Gauges SqliteScoreStore::StoreGauges() {
    Gauges gauges;
    gauges.poolSize = kReaders;
    gauges.poolInUse = kReaders - static_cast<int>(_readers.Idle());
    std::error_code error;
    const auto bytes = std::filesystem::file_size(std::string(sqlite3_db_filename(_writer.db, "main")) + "-wal", error);
    gauges.logBytes = error ? 0 : static_cast<std::int64_t>(bytes);
    return gauges;
}

}  // namespace Scores
