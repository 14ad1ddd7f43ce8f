// The score store in one SQLite file (WAL): one writing connection behind one lock and a few reading
// ones (WAL readers do not wait for the writer), statements prepared once per connection.
// Writes that arrive together share one transaction (one sync to disk) and each is answered only after
// that commit: many clients' scores cost about one commit, and an answered write is on disk.
// The write-ahead log stays near its limit: past it, a checkpoint copies it all and the log starts over. A busy
// file, a full disk or a file that cannot be written throw StoreUnavailable; a file that cannot be
// written at start (a full disk) is opened read-only, serves reads and is tried for writing again.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Pool.h"
#include "ScoreStore.h"

namespace Scores {

class SqliteScoreStore final : public ScoreStore {
  public:
    // Opens (creating if needed) the file and brings its schema to the current version.
    static std::unique_ptr<ScoreStore> Open(const std::filesystem::path& file, std::int64_t logLimitBytes,
                                            std::string& error);
    ~SqliteScoreStore() override;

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
    bool Healthy() override;
    Gauges StoreGauges() override;

  private:
    class Statement;
    // One connection and its prepared statements.
    struct Link {
        sqlite3* db = nullptr;
        int code = SQLITE_OK;  // the extended code of the last failure on it
        std::unordered_map<const char*, sqlite3_stmt*> statements;  // keyed by the SQL literals of the .cpp
        ~Link();
        void Close();
        // The statement for `sql`, prepared at its first use; null when it does not prepare.
        sqlite3_stmt* Prepared(const char* sql);
    };
    SqliteScoreStore() = default;
    static bool Connect(const std::filesystem::path& file, Link& link, bool readOnly, std::string& error);
    static bool Exec(Link& link, const char* sql, std::string& error);
    static bool Migrate(Link& writer, std::string& error);
    // Opens the writer and the checkpointer and brings the schema up; `code` says why when it cannot.
    bool OpenWriter(std::string& error, int& code);
    bool SchemaIsCurrent(std::string& error);
    bool WriterReady();
    std::int64_t LogBytes() const;
    void CheckpointLoop();
    void Checkpoint();

    struct PendingWrite {
        const std::function<int()>* write;  // SQLITE_OK, or the code of the statement that failed
        bool done = false;
        int code = SQLITE_OK;  // the batch's: SQLITE_OK once committed
    };
    // Runs `write` in the next shared transaction and returns once that has committed (SQLITE_OK) or
    // failed (whatever `write` set then did not happen).
    int Commit(const std::function<int()>& write);
    int RunBatch(const std::vector<PendingWrite*>& batch);
    // One write: its outcome once committed; an outage throws StoreUnavailable.
    Outcome Write(const std::function<Outcome(Link&)>& write);
    static Outcome Failure(int code);
    static void ReadFailed(int step);

    std::filesystem::path _file;
    std::int64_t _logLimit = 0;
    std::unique_ptr<Link> _writer;  // null while the file cannot be written
    std::mutex _mutex;              // the writer and its statements, and _readOnly
    bool _readOnly = false;
    std::chrono::steady_clock::time_point _lastReopen;
    std::vector<std::unique_ptr<Link>> _readerLinks;
    Pool<Link*> _readers;
    std::mutex _checkpointMutex;  // _checkpointer; taken after _mutex when both are
    std::unique_ptr<Link> _checkpointer;
    std::int64_t _sizeAtRestart = -1;  // under _checkpointMutex: the log's size at the last RESTART
    std::thread _checkpoints;
    std::mutex _stopMutex;
    std::condition_variable _stop;
    bool _stopping = false;  // under _stopMutex
    std::mutex _queueMutex;
    std::condition_variable _batchDone;
    std::vector<PendingWrite*> _pending;  // under _queueMutex
    bool _committing = false;             // under _queueMutex: a thread is running a batch
};

}  // namespace Scores
