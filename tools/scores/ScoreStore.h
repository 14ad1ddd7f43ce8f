// The reference back-end's data: games, players and each player's best score per level, in SQLite.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Scores {

// Every statement is prepared with bound parameters; one connection, one lock, so calls may come from
// any of the server's threads.
class ScoreStore {
  public:
    // Opens (creating if needed) the database file; check ok() and error().
    explicit ScoreStore(const std::filesystem::path& file);
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    bool ok() const { return _db != nullptr && _error.empty(); }
    const std::string& error() const { return _error; }

    enum class Outcome { Done, UnknownPlayer, Failed };

    // Registers the game or renames it.
    Outcome AddGame(const std::string& gameID, const std::string& name);
    // An id of a player of this game is kept (facebookID and name are updated when given); any other
    // id, the empty one included, makes a new player. Returns the player's id; nullopt on a database fault.
    std::optional<std::string> AddPlayer(const std::string& gameID, const std::string& playerID,
                                         const std::optional<std::string>& facebookID,
                                         const std::optional<std::string>& name, bool test);
    // Keeps the best score and the most stars per game, player and level.
    Outcome AddScore(const std::string& gameID, const std::string& playerID, int level, int score, int stars);
    // Removes the player and every score of theirs.
    Outcome DeletePlayer(const std::string& gameID, const std::string& playerID);

    struct LevelScore {
        int level = 0;
        int score = 0;
        int stars = 0;
    };
    // The player's best per level, by level; nullopt for an unknown player or a database fault.
    std::optional<std::vector<LevelScore>> PlayerScores(const std::string& gameID, const std::string& playerID);

  private:
    bool Exec(const char* sql);
    std::optional<long long> PlayerRow(const std::string& gameID, const std::string& playerID);

    sqlite3* _db = nullptr;
    std::string _error;
    std::mutex _mutex;
};

}  // namespace Scores
