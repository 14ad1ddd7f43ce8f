// The score store in one SQLite file (WAL): one connection behind one lock, statements prepared once.
// Writes that arrive together share one transaction (one sync to disk) and each is answered only after
// that commit: many clients' scores cost about one commit, and an answered write is on disk.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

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
    Outcome AddScore(const std::string& gameID, const std::string& playerID, int level, int score,
                     int stars) override;
    Outcome DeletePlayer(const std::string& gameID, const std::string& playerID) override;
    std::optional<std::vector<LevelScore>> PlayerScores(const std::string& gameID,
                                                        const std::string& playerID) override;
    std::optional<std::vector<BoardRow>> Leaderboard(const std::string& gameID, int level, int limit) override;
    PlayerRank Rank(const std::string& gameID, int level, const std::string& playerID) override;

  private:
    class Statement;
    explicit SqliteScoreStore(sqlite3* db) : _db(db) {}
    bool Migrate(std::string& error);
    bool Exec(const char* sql, std::string& error);
    // The statement for `sql`, prepared at its first use; null when it does not prepare.
    sqlite3_stmt* Prepared(const char* sql);
    // Runs `write` in the next shared transaction and returns once that has committed; false when the
    // commit failed (whatever `write` set then did not happen).
    bool Commit(const std::function<void()>& write);

    struct PendingWrite {
        const std::function<void()>* write;
        bool done = false;
        bool committed = false;
    };

    sqlite3* _db;
    std::mutex _mutex;  // the connection and its statements
    std::mutex _queueMutex;
    std::condition_variable _batchDone;
    std::vector<PendingWrite*> _pending;  // under _queueMutex
    bool _committing = false;             // under _queueMutex: a thread is running a batch
    std::unordered_map<const char*, sqlite3_stmt*> _statements;  // keyed by the SQL literals of the .cpp
};

}  // namespace Scores
