// A fresh score-server database for one test: a SQLite file in a temporary folder, or a new database in
// the PostgreSQL cluster that ./test starts (its URI in TILELOOP_TEST_POSTGRES).
#pragma once

#include <string>

#include "support/TempDir.h"

namespace Testing {

enum class ScoreStoreKind { Sqlite, Postgres };

class ScoreStoreDatabase {
  public:
    explicit ScoreStoreDatabase(ScoreStoreKind kind);
    // A PostgreSQL database in the cluster at `clusterUri` (what tools/scores/pg_cluster.sh start prints).
    explicit ScoreStoreDatabase(const std::string& clusterUri);
    ~ScoreStoreDatabase();  // drops the PostgreSQL database
    ScoreStoreDatabase(const ScoreStoreDatabase&) = delete;
    ScoreStoreDatabase& operator=(const ScoreStoreDatabase&) = delete;

    // Empty when the store cannot be had here (no cluster for PostgreSQL); skipReason() then says why.
    const std::string& location() const { return _location; }  // what --db takes
    const std::string& skipReason() const { return _skipReason; }
    const TestSupport::TempDir& dir() const { return _dir; }

  private:
    void Create(const std::string& clusterUri);

    TestSupport::TempDir _dir;
    std::string _location;
    std::string _skipReason;
    std::string _admin;     // URI of the cluster's maintenance database
    std::string _database;  // the PostgreSQL database made for this test
};

std::string ScoreStoreName(ScoreStoreKind kind);

}  // namespace Testing

// In a test parametrised over ScoreStoreKind: skips (with the reason) when the store is not available.
#define TILELOOP_REQUIRE_STORE(database)                                            \
    do {                                                                            \
        if ((database).location().empty()) GTEST_SKIP() << (database).skipReason(); \
    } while (0)
