// SQLite storage of the score server; prepared statements only.
#include "SqliteScoreStore.h"

#include <cctype>
#include <chrono>
#include <iostream>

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
    // Replayed solves: whether the server verified a score and whether hints helped it. Older rows were
    // never replayed, so they stay unverified; the board order puts verified ones first and, at an equal
    // score, an unaided one before a hinted one.
    R"sql(
ALTER TABLE scores ADD COLUMN verified INTEGER NOT NULL DEFAULT 0;
ALTER TABLE scores ADD COLUMN hinted INTEGER NOT NULL DEFAULT 0;
DROP INDEX scores_board;
CREATE INDEX scores_board ON scores (game_id, level, verified DESC, score DESC, hinted, achieved_at, player);
)sql",
    // Ids nobody can guess: only the SHA-256 of a player's id is kept; the row number stays the internal
    // key the scores join on. The first servers' decimal ids keep working for their players.
    R"sql(
ALTER TABLE players ADD COLUMN id_hash BLOB;
UPDATE players SET id_hash = player_id_hash(CAST(id AS TEXT));
CREATE UNIQUE INDEX players_id_hash ON players (id_hash);
)sql",
};

constexpr const char* kAddGame =
    "INSERT INTO games (game_id, name) VALUES (?1, ?2) ON CONFLICT (game_id) DO UPDATE SET name = excluded.name";
constexpr const char* kEnsureGame = "INSERT OR IGNORE INTO games (game_id) VALUES (?1)";
constexpr const char* kUpdatePlayer =
    "UPDATE players SET facebook_id = coalesce(?3, facebook_id), name = coalesce(?4, name) "
    "WHERE id_hash = ?1 AND game_id = ?2";
constexpr const char* kInsertPlayer =
    "INSERT INTO players (id_hash, game_id, facebook_id, name, test) VALUES (?5, ?1, ?2, ?3, ?4)";
// A post replaces the kept one when it ranks better: verified over unverified, then the higher score,
// then unaided over hinted; stars are the most of the kept class. Only a better post moves the time.
constexpr const char* kAddScore =
    "INSERT INTO scores (player, game_id, level, score, stars, achieved_at, verified, hinted) "
    "SELECT id, game_id, ?3, ?4, ?5, ?6, ?7, ?8 FROM players WHERE id_hash = ?1 AND game_id = ?2 "
    "ON CONFLICT (player, level) DO UPDATE SET "
    "score = CASE WHEN (excluded.verified, excluded.score, NOT excluded.hinted) > (verified, score, NOT hinted) "
    "THEN excluded.score ELSE score END, "
    "stars = CASE WHEN excluded.verified <> verified THEN (CASE WHEN excluded.verified THEN excluded.stars "
    "ELSE stars END) ELSE max(stars, excluded.stars) END, "
    "hinted = CASE WHEN (excluded.verified, excluded.score, NOT excluded.hinted) > (verified, score, NOT hinted) "
    "THEN excluded.hinted ELSE hinted END, "
    "achieved_at = CASE WHEN (excluded.verified, excluded.score, NOT excluded.hinted) > (verified, score, NOT hinted) "
    "THEN excluded.achieved_at ELSE achieved_at END, "
    "verified = max(verified, excluded.verified)";
constexpr const char* kDeletePlayer = "DELETE FROM players WHERE id_hash = ?1 AND game_id = ?2";
constexpr const char* kPlayerScores =
    "SELECT s.level, s.score, s.stars FROM players p LEFT JOIN scores s ON s.player = p.id "
    "WHERE p.id_hash = ?1 AND p.game_id = ?2 ORDER BY s.level";
constexpr const char* kLeaderboard =
    "SELECT p.name, s.score, s.stars, s.verified, s.hinted FROM scores s JOIN players p ON p.id = s.player "
    "WHERE s.game_id = ?1 AND s.level = ?2 "
    "ORDER BY s.verified DESC, s.score DESC, s.hinted, s.achieved_at, s.player LIMIT ?3";
// The rows ahead in board order, counted within the player's game and level.
constexpr const char* kRank =
    "SELECT p.name, s.score, s.stars, (SELECT count(*) FROM scores o WHERE o.game_id = s.game_id "
    "AND o.level = s.level AND (o.verified > s.verified OR (o.verified = s.verified AND (o.score > s.score "
    "OR (o.score = s.score AND (o.hinted < s.hinted OR (o.hinted = s.hinted AND (o.achieved_at < s.achieved_at "
    "OR (o.achieved_at = s.achieved_at AND o.player < s.player))))))))) + 1, s.verified, s.hinted "
    "FROM players p LEFT JOIN scores s ON s.player = p.id AND s.level = ?3 WHERE p.id_hash = ?1 AND p.game_id = ?2";

// Connections that only read, beside the writer.
constexpr int kReaders = 4;
// How often the write-ahead log is copied into the database file.
constexpr auto kCheckpointEvery = std::chrono::milliseconds(250);
// How often a store opened read-only tries to open its file for writing again.
constexpr auto kReopenEvery = std::chrono::seconds(2);

// The file's path as a URI path: percent-encoded but for unreserved characters and "/".
std::string UriPath(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// The SQL function the id step of the schema uses: the SHA-256 of a text, as a blob.
void PlayerIdHashFunction(sqlite3_context* context, int, sqlite3_value** values) {
    const unsigned char* text = sqlite3_value_text(values[0]);
    const PlayerIdHash hash = Sha256(text ? reinterpret_cast<const char*>(text) : "");
    sqlite3_result_blob(context, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
}

// Codes that say the database cannot take the call now, rather than that the call is wrong.
bool IsOutage(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_NOMEM:
            return true;
        default:
            return false;
    }
}

StoreUnavailable OutageOf(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {"database busy", 1};
        case SQLITE_FULL:
            return {"disk full", 30};
        case SQLITE_READONLY:
            return {"database read-only", 30};
        default:
            return {"database unavailable", 5};
    }
}

}  // namespace

// Binds and steps a cached statement; resets it when done so the next call starts clean.
class SqliteScoreStore::Statement {
  public:
    Statement(Link& link, const char* sql) : _db(link.db), _stmt(link.Prepared(sql)) {}
    ~Statement() {
        if (_stmt) {
            sqlite3_reset(_stmt);
            sqlite3_clear_bindings(_stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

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
    Statement& Bind(int index, const PlayerIdHash& hash) {
        sqlite3_bind_blob(_stmt, index, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // A statement that did not prepare steps to the connection's error (a full disk fails there too).
    int Step() {
        if (_stmt) return sqlite3_step(_stmt);
        const int code = sqlite3_errcode(_db);
        return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_ERROR : code;
    }
    bool Null(int column) { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }
    long long Int(int column) { return sqlite3_column_int64(_stmt, column); }
    std::string Text(int column) {
        const unsigned char* text = sqlite3_column_text(_stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    }

  private:
    sqlite3* _db;
    sqlite3_stmt* _stmt;
};

bool SqliteScoreStore::Connect(const std::filesystem::path& file, Link& link, bool readOnly, std::string& error) {
    link.Close();
    const int mode = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // Read-only with an empty or no log: every row is in the file itself, so it is read as it stands, without
    // the shared index file a full disk may have no room for.
    std::error_code missing;
    const bool emptyLog = std::filesystem::file_size(file.string() + "-wal", missing) == 0 || missing;
    const bool asItStands = readOnly && emptyLog;
    const std::string name = asItStands ? "file:" + UriPath(file) + "?immutable=1" : file.string();
    if (sqlite3_open_v2(name.c_str(), &link.db, mode | SQLITE_OPEN_NOMUTEX | (asItStands ? SQLITE_OPEN_URI : 0),
                        nullptr) != SQLITE_OK) {
        error = link.db ? sqlite3_errmsg(link.db) : "out of memory";
        link.code = link.db ? sqlite3_extended_errcode(link.db) : SQLITE_NOMEM;
        return false;
    }
    sqlite3_busy_timeout(link.db, 2000);
    // 64 MiB of page cache: a million scores and their board index stay in memory.
    return Exec(link, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -65536", error);
}

std::unique_ptr<ScoreStore> SqliteScoreStore::Open(const std::filesystem::path& file, std::int64_t logLimitBytes,
                                                   std::string& error) {
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore());
    store->_file = file;
    store->_logLimit = logLimitBytes;
    int code = SQLITE_OK;
    if (!store->OpenWriter(error, code)) {
        // A full disk (or a file this server may not write) still serves what it holds: reads only, and
        // writes answer "try again later" until the file can be written again.
        std::error_code missing;
        if (!IsOutage(code) || !std::filesystem::exists(file, missing)) return nullptr;
        std::cerr << "tileloop-scores: " + file.string() + " cannot be written (" + error +
                         "); serving reads only until it can\n";
        store->_readOnly = true;
        error.clear();
    }
    for (int i = 0; i < kReaders; ++i) {
        auto& link = store->_readerLinks.emplace_back(std::make_unique<Link>());
        if (!Connect(file, *link, store->_readOnly, error)) return nullptr;
        store->_readers.Add(link.get());
    }
    if (store->_readOnly && !store->SchemaIsCurrent(error)) return nullptr;
    store->_lastReopen = std::chrono::steady_clock::now();
    store->_checkpoints = std::thread([raw = store.get()] { raw->CheckpointLoop(); });
    return store;
}

bool SqliteScoreStore::OpenWriter(std::string& error, int& code) {
    // A fresh pair each time: a failed attempt leaves nothing half open.
    auto writer = std::make_unique<Link>();
    auto checkpointer = std::make_unique<Link>();
    const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(_logLimit);
    // The writer never checkpoints: a thread of its own does, so no commit waits for one. The log is
    // cut back to the limit whenever it starts over.
    const bool opened =
        Connect(_file, *writer, false, error) &&
        sqlite3_create_function(writer->db, "player_id_hash", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                PlayerIdHashFunction, nullptr, nullptr) == SQLITE_OK &&
        Exec(*writer, "PRAGMA journal_mode = WAL", error) && Exec(*writer, "PRAGMA wal_autocheckpoint = 0", error) &&
        Exec(*writer, limit.c_str(), error) && Migrate(*writer, error) && Connect(_file, *checkpointer, false, error) &&
        Exec(*checkpointer, limit.c_str(), error);
    if (!opened) {
        code = writer->code != SQLITE_OK ? writer->code : checkpointer->code;
        if (error.empty()) error = writer->db ? sqlite3_errmsg(writer->db) : "database error";
        return false;
    }
    std::lock_guard lock(_checkpointMutex);
    _writer = std::move(writer);
    _checkpointer = std::move(checkpointer);
    return true;
}

bool SqliteScoreStore::SchemaIsCurrent(std::string& error) {
    Pool<Link*>::Lease reader(_readers);
    Statement read(*reader.get(), "PRAGMA user_version");
    const long long version = read.Step() == SQLITE_ROW ? read.Int(0) : -1;
    if (version == static_cast<long long>(std::size(kMigrations))) return true;
    error = "the file cannot be written and has schema version " + std::to_string(version) + ", not this server's " +
            std::to_string(std::size(kMigrations));
    return false;
}

SqliteScoreStore::~SqliteScoreStore() {
    {
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stop.notify_all();
    if (_checkpoints.joinable()) _checkpoints.join();
}

std::int64_t SqliteScoreStore::LogBytes() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(_file.string() + "-wal", error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

void SqliteScoreStore::CheckpointLoop() {
    std::unique_lock lock(_stopMutex);
    while (!_stop.wait_for(lock, kCheckpointEvery, [this] { return _stopping; })) {
        lock.unlock();
        Checkpoint();
        lock.lock();
    }
}

void SqliteScoreStore::Checkpoint() {
    if (LogBytes() <= _logLimit) {
        // PASSIVE: copies what no reader still needs into the file, never waiting for the writer.
        std::lock_guard checkpointing(_checkpointMutex);
        if (_checkpointer)
            sqlite3_wal_checkpoint_v2(_checkpointer->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return;
    }
    // Past the limit (readers kept the log from starting over, or writes outran the copying): copy what
    // can be copied beside the writes, then hold them back only for the rest and the readers still in
    // the log. RESTART makes the next write start the log over, overwriting it in place (in the bench
    // faster than a log cut to nothing and grown again), and journal_size_limit cuts the file back to
    // the limit then.
    {
        std::lock_guard checkpointing(_checkpointMutex);
        if (_checkpointer)
            sqlite3_wal_checkpoint_v2(_checkpointer->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    std::lock_guard writes(_mutex);
    std::lock_guard checkpointing(_checkpointMutex);
    if (!_checkpointer) return;
    // Still as long as at the last restart: nothing was written since, so no write comes to cut the
    // file back; truncating it costs nobody a wait.
    const std::int64_t size = LogBytes();
    const int mode = size == _sizeAtRestart ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_RESTART;
    if (sqlite3_wal_checkpoint_v2(_checkpointer->db, nullptr, mode, nullptr, nullptr) == SQLITE_OK)
        _sizeAtRestart = mode == SQLITE_CHECKPOINT_RESTART ? size : -1;
}

SqliteScoreStore::Link::~Link() { Close(); }

void SqliteScoreStore::Link::Close() {
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    statements.clear();
    sqlite3_close(db);
    db = nullptr;
    code = SQLITE_OK;
}

sqlite3_stmt* SqliteScoreStore::Link::Prepared(const char* sql) {
    auto& stmt = statements[sql];
    if (!stmt) sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    return stmt;
}

bool SqliteScoreStore::Exec(Link& link, const char* sql, std::string& error) {
    // Fixed texts of this file only (schema, transactions): never outside input.
    char* message = nullptr;
    const int code = sqlite3_exec(link.db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) return true;
    link.code = sqlite3_extended_errcode(link.db);
    if (link.code == SQLITE_OK) link.code = code;
    error = message ? message : "database error";
    sqlite3_free(message);
    return false;
}

bool SqliteScoreStore::Migrate(Link& writer, std::string& error) {
    // One writer at a time: a second server on the same file waits here, then finds the work done.
    if (!Exec(writer, "BEGIN IMMEDIATE", error)) return false;
    long long version = 0;
    {
        Statement read(writer, "PRAGMA user_version");
        version = read.Step() == SQLITE_ROW ? read.Int(0) : -1;
    }
    std::string ignored;
    if (version < 0) {
        Exec(writer, "ROLLBACK", ignored);
        error = "cannot read the schema version";
        return false;
    }
    constexpr long long kCurrent = std::size(kMigrations);
    if (version > kCurrent) {
        Exec(writer, "ROLLBACK", ignored);
        error = "the database has schema version " + std::to_string(version) + ", newer than this server's " +
                std::to_string(kCurrent);
        return false;
    }
    // A current file is not written at all: it opens on a full disk too.
    if (version == kCurrent) return Exec(writer, "COMMIT", error);
    for (long long step = version; step < kCurrent; ++step) {
        std::string failure;
        if (!Exec(writer, kMigrations[step], failure)) {
            Exec(writer, "ROLLBACK", ignored);
            error = "schema step " + std::to_string(step + 1) + ": " + failure;
            return false;
        }
    }
    // PRAGMA takes no bound parameter; the value is this file's own constant.
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(kCurrent);
    return Exec(writer, setVersion.c_str(), error) && Exec(writer, "COMMIT", error);
}

bool SqliteScoreStore::WriterReady() {
    // Under _mutex. A store that opened read-only (a full disk at start) looks again now and then.
    if (!_readOnly) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - _lastReopen < kReopenEvery) return false;
    _lastReopen = now;
    std::string error;
    int code = SQLITE_OK;
    if (!OpenWriter(error, code)) return false;
    // The readers read the file as it stood: once every one is back (none reads now), they reopen
    // beside the writer.
    std::vector<std::unique_ptr<Pool<Link*>::Lease>> all;
    for (std::size_t i = 0; i < _readerLinks.size(); ++i) all.push_back(std::make_unique<Pool<Link*>::Lease>(_readers));
    for (auto& link : _readerLinks)
        if (!Connect(_file, *link, false, error)) std::cerr << "tileloop-scores: reopening a reader: " + error + "\n";
    std::cerr << "tileloop-scores: " + _file.string() + " can be written again\n";
    _readOnly = false;
    return true;
}

int SqliteScoreStore::Commit(const std::function<int()>& write) {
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
        int code = SQLITE_READONLY;
        {
            std::lock_guard lock(_mutex);
            if (WriterReady()) code = RunBatch(batch);
        }
        queue.lock();
        for (PendingWrite* pending : batch) {
            pending->code = code;
            pending->done = true;
        }
        _committing = false;
        _batchDone.notify_all();
    }
    return mine.code;
}

int SqliteScoreStore::RunBatch(const std::vector<PendingWrite*>& batch) {
    // Under _mutex. SQLITE_OK once the batch has committed, else the code of what failed.
    Link& writer = *_writer;
    std::string error;
    if (!Exec(writer, "BEGIN IMMEDIATE", error)) return writer.code;
    for (PendingWrite* pending : batch) {
        const int failed = (*pending->write)();
        // Some failures (a full disk among them) roll the whole transaction back: the writes after it
        // would then each commit on their own, so the batch ends here.
        if (failed != SQLITE_OK && sqlite3_get_autocommit(writer.db)) return failed;
    }
    if (Exec(writer, "COMMIT", error)) return SQLITE_OK;
    const int code = writer.code;
    Exec(writer, "ROLLBACK", error);
    return code;
}

ScoreStore::Outcome SqliteScoreStore::Failure(int code) {
    if (IsOutage(code)) throw OutageOf(code);
    std::cerr << "tileloop-scores: " + std::string(sqlite3_errstr(code)) + "\n";
    return Outcome::Failed;
}

ScoreStore::Outcome SqliteScoreStore::Write(const std::function<Outcome(Link&)>& write) {
    // The write's own outcome once its batch committed; a failed statement or commit says why.
    Outcome outcome = Outcome::Failed;
    int failed = SQLITE_OK;
    const int committed = Commit([&] {
        outcome = write(*_writer);
        if (outcome == Outcome::Failed) failed = sqlite3_extended_errcode(_writer->db);
        return outcome == Outcome::Failed ? (failed == SQLITE_OK ? SQLITE_ERROR : failed) : SQLITE_OK;
    });
    if (committed != SQLITE_OK) return Failure(committed);
    return outcome == Outcome::Failed ? Failure(failed) : outcome;
}

ScoreStore::Outcome SqliteScoreStore::AddGame(const std::string& gameID, const std::string& name) {
    return Write([&](Link& writer) {
        Statement add(writer, kAddGame);
        return add.Bind(1, gameID).Bind(2, name).Step() == SQLITE_DONE ? Outcome::Done : Outcome::Failed;
    });
}

std::optional<std::string> SqliteScoreStore::AddPlayer(const std::string& gameID, const std::string& playerID,
                                                       const std::optional<std::string>& facebookID,
                                                       const std::optional<std::string>& name, bool test) {
    std::optional<std::string> id;
    const std::optional<PlayerIdHash> known = HashOfPlayerId(playerID);
    const Outcome outcome = Write([&](Link& writer) {
        // A game is known from its first request on, so registration order does not matter.
        Statement game(writer, kEnsureGame);
        if (game.Bind(1, gameID).Step() != SQLITE_DONE) return Outcome::Failed;
        if (known) {
            Statement update(writer, kUpdatePlayer);
            if (update.Bind(1, *known).Bind(2, gameID).Bind(3, facebookID).Bind(4, name).Step() != SQLITE_DONE)
                return Outcome::Failed;
            if (sqlite3_changes(writer.db) == 1) {
                id = playerID;
                return Outcome::Done;
            }
        }
        std::optional<std::string> fresh = NewPlayerId();
        if (!fresh) return Outcome::Failed;
        Statement insert(writer, kInsertPlayer);
        insert.Bind(1, gameID).Bind(2, facebookID.value_or("")).Bind(3, name.value_or(""));
        insert.Bind(4, test ? 1LL : 0LL).Bind(5, Sha256(*fresh));
        if (insert.Step() != SQLITE_DONE) return Outcome::Failed;
        id = std::move(fresh);
        return Outcome::Done;
    });
    return outcome == Outcome::Done ? id : std::nullopt;
}

ScoreStore::Outcome SqliteScoreStore::AddScore(const std::string& gameID, const std::string& playerID, int level,
                                               int score, int stars, const ScoreMarks& marks) {
    const std::optional<PlayerIdHash> player = HashOfPlayerId(playerID);
    if (!player) return Outcome::UnknownPlayer;
    const long long now = ScoreTimeNow();
    return Write([&](Link& writer) {
        Statement add(writer, kAddScore);
        add.Bind(1, *player).Bind(2, gameID).Bind(3, static_cast<long long>(level));
        add.Bind(4, static_cast<long long>(score)).Bind(5, static_cast<long long>(stars)).Bind(6, now);
        add.Bind(7, marks.verified ? 1LL : 0LL).Bind(8, marks.hinted ? 1LL : 0LL);
        if (add.Step() != SQLITE_DONE) return Outcome::Failed;
        return sqlite3_changes(writer.db) == 1 ? Outcome::Done : Outcome::UnknownPlayer;
    });
}

ScoreStore::Outcome SqliteScoreStore::DeletePlayer(const std::string& gameID, const std::string& playerID) {
    const std::optional<PlayerIdHash> player = HashOfPlayerId(playerID);
    if (!player) return Outcome::UnknownPlayer;
    return Write([&](Link& writer) {
        // The scores go with the player (ON DELETE CASCADE).
        Statement remove(writer, kDeletePlayer);
        if (remove.Bind(1, *player).Bind(2, gameID).Step() != SQLITE_DONE) return Outcome::Failed;
        return sqlite3_changes(writer.db) == 1 ? Outcome::Done : Outcome::UnknownPlayer;
    });
}

void SqliteScoreStore::ReadFailed(int step) {
    if (IsOutage(step)) throw OutageOf(step);
    std::cerr << "tileloop-scores: " + std::string(sqlite3_errstr(step)) + "\n";
}

std::optional<std::vector<ScoreStore::LevelScore>> SqliteScoreStore::PlayerScores(const std::string& gameID,
                                                                                  const std::string& playerID) {
    const std::optional<PlayerIdHash> player = HashOfPlayerId(playerID);
    if (!player) return std::nullopt;
    Pool<Link*>::Lease reader(_readers);
    Statement list(*reader.get(), kPlayerScores);
    list.Bind(1, *player).Bind(2, gameID);
    std::vector<LevelScore> scores;
    bool known = false;
    int step = SQLITE_ROW;
    while ((step = list.Step()) == SQLITE_ROW) {
        known = true;
        if (list.Null(0)) continue;  // the player, without any score
        scores.push_back({static_cast<int>(list.Int(0)), static_cast<int>(list.Int(1)), static_cast<int>(list.Int(2))});
    }
    if (step != SQLITE_DONE) ReadFailed(step);
    if (step != SQLITE_DONE || !known) return std::nullopt;
    return scores;
}

std::optional<std::vector<ScoreStore::BoardRow>> SqliteScoreStore::Leaderboard(const std::string& gameID, int level,
                                                                               int limit) {
    Pool<Link*>::Lease reader(_readers);
    Statement board(*reader.get(), kLeaderboard);
    board.Bind(1, gameID).Bind(2, static_cast<long long>(level)).Bind(3, static_cast<long long>(limit));
    std::vector<BoardRow> rows;
    int step = SQLITE_ROW;
    while ((step = board.Step()) == SQLITE_ROW)
        rows.push_back({static_cast<long long>(rows.size()) + 1, board.Text(0), static_cast<int>(board.Int(1)),
                        static_cast<int>(board.Int(2)), {board.Int(3) != 0, board.Int(4) != 0}});
    if (step == SQLITE_DONE) return rows;
    ReadFailed(step);
    return std::nullopt;
}

ScoreStore::PlayerRank SqliteScoreStore::Rank(const std::string& gameID, int level, const std::string& playerID) {
    const std::optional<PlayerIdHash> player = HashOfPlayerId(playerID);
    if (!player) return {Outcome::UnknownPlayer, std::nullopt};
    Pool<Link*>::Lease reader(_readers);
    Statement rank(*reader.get(), kRank);
    const int step = rank.Bind(1, *player).Bind(2, gameID).Bind(3, static_cast<long long>(level)).Step();
    if (step == SQLITE_DONE) return {Outcome::UnknownPlayer, std::nullopt};
    if (step != SQLITE_ROW) {
        ReadFailed(step);
        return {};
    }
    if (rank.Null(1)) return {Outcome::Done, std::nullopt};
    return {Outcome::Done,
            BoardRow{rank.Int(3), rank.Text(0), static_cast<int>(rank.Int(1)), static_cast<int>(rank.Int(2)),
                     {rank.Int(4) != 0, rank.Int(5) != 0}}};
}

bool SqliteScoreStore::Healthy() {
    Pool<Link*>::Lease reader(_readers);
    Statement probe(*reader.get(), "SELECT 1");
    return probe.Step() == SQLITE_ROW;
}

ScoreStore::Gauges SqliteScoreStore::StoreGauges() {
    Gauges gauges;
    gauges.poolSize = kReaders;
    gauges.poolInUse = kReaders - static_cast<int>(_readers.Idle());
    gauges.logBytes = LogBytes();
    return gauges;
}

}  // namespace Scores
