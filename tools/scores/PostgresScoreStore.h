// The score store in PostgreSQL through libpq: a small pool of connections, each with the statements
// prepared once; player ids are random and unique by an index, so several servers may share one.
#pragma once

#include <libpq-fe.h>

#include <vector>

#include "Pool.h"
#include "ScoreStore.h"

namespace Scores {

class PostgresScoreStore final : public ScoreStore {
  public:
    // Connects `poolSize` times to the URI (the password from it or from the PG environment variables)
    // and brings the schema to the current version, under a lock other servers starting at once wait on.
    static std::unique_ptr<ScoreStore> Open(const std::string& uri, int poolSize, std::string& error);
    ~PostgresScoreStore() override;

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
    class Result;
    PostgresScoreStore() = default;
    // Runs a prepared statement on a pooled connection; a connection found broken is reset and the call
    // tried once more. A null result is a fault.
    Result Run(const char* name, const std::vector<std::optional<std::string>>& params);

    Pool<PGconn*> _pool;
    std::vector<PGconn*> _all;  // owned; every one is in _pool when no call runs
};

}  // namespace Scores
