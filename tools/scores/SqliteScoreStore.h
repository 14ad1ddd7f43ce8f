// The score store in one SQLite file (WAL): one connection behind one lock, statements prepared once.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <unordered_map>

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

    sqlite3* _db;
    std::mutex _mutex;
    std::unordered_map<const char*, sqlite3_stmt*> _statements;  // keyed by the SQL literals of the .cpp
};

}  // namespace Scores
