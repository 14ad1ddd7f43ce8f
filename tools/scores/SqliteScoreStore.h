// The score store in one SQLite file (WAL): one writing connection behind one lock and a few reading
// ones (WAL readers do not wait for the writer), statements prepared once per connection.
// Writes that arrive together share one transaction (one sync to disk) and each is answered only after
// that commit: many clients' scores cost about one commit, and an answered write is on disk.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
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
    static std::unique_ptr<ScoreStore> Open(const std::filesystem::path& file, std::string& error);
    ~SqliteScoreStore() override;

    Outcome AddGame(const std::string& gameID, const std::string& name) override;
    std::optional<std::string> AddPlayer(const std::string& gameID, const std::string& playerID,
                                         const std::optional<std::string>& facebookID,
                                         const std::optional<std::string>& name, bool test) override;
    Outcome AddScore(const std::string& gameID, const std::string& playerID, int level, int score, int stars) override;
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
        std::unordered_map<const char*, sqlite3_stmt*> statements;  // keyed by the SQL literals of the .cpp
        ~Link();
        // The statement for `sql`, prepared at its first use; null when it does not prepare.
        sqlite3_stmt* Prepared(const char* sql);
    };
    SqliteScoreStore() = default;
    static bool Connect(const std::filesystem::path& file, Link& link, std::string& error);
    bool Migrate(std::string& error);
    bool Exec(const char* sql, std::string& error);
    void CheckpointLoop();
    // Runs `write` in the next shared transaction and returns once that has committed; false when the
    // commit failed (whatever `write` set then did not happen).
    bool Commit(const std::function<void()>& write);

    struct PendingWrite {
        const std::function<void()>* write;
        bool done = false;
        bool committed = false;
    };

    Link _writer;
    std::mutex _mutex;  // the writer and its statements
    std::vector<std::unique_ptr<Link>> _readerLinks;
    Pool<Link*> _readers;
    Link _checkpointer;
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
