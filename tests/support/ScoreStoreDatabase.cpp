// Making and dropping per-test score databases.
#include "support/ScoreStoreDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <random>

namespace Testing {
namespace {

// Gives a test its own score database and removes the PostgreSQL one afterwards. The SQLite kind
// only sets a path; PostgreSQL goes through Create, which sends one statement over a short-lived
// connection to the cluster's maintenance database. A failure leaves the location empty and the
// skip reason set, and _database stays filled only when the destructor has something to drop.
bool Exec(const std::string& uri, const std::string& sql, std::string& error) {
    PGconn* connection = PQconnectdb(uri.c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(connection, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    // Copied out before PQfinish, which frees the connection and its message; it serves a failed
    // connect and a failed statement alike.
    if (!ok) error = PQerrorMessage(connection);
    PQfinish(connection);
    return ok;
}

}  // namespace

std::string ScoreStoreName(ScoreStoreKind kind) { return kind == ScoreStoreKind::Sqlite ? "Sqlite" : "Postgres"; }

ScoreStoreDatabase::ScoreStoreDatabase(ScoreStoreKind kind) {
    if (kind == ScoreStoreKind::Sqlite) {
        _location = (_dir / "scores.db").string();
        return;
    }
    const char* cluster = std::getenv("TILELOOP_TEST_POSTGRES");
    if (!cluster || !*cluster) {
        _skipReason = "no PostgreSQL cluster: ./test starts one and sets TILELOOP_TEST_POSTGRES";
        return;
    }
    Create(cluster);
}

ScoreStoreDatabase::ScoreStoreDatabase(const std::string& cluster) { Create(cluster); }

void ScoreStoreDatabase::Create(const std::string& cluster) {
    std::random_device random;
    _database = "scores_test_" + std::to_string(random()) + "_" + std::to_string(random());
    _admin = cluster + "/postgres";
    std::string error;
    // The name is made here from digits: no outside text reaches this statement.
    if (!Exec(_admin, "CREATE DATABASE " + _database, error)) {
        _skipReason = "cannot create a database: " + error;
        _database.clear();
        return;
    }
    _location = cluster + "/" + _database;
}

ScoreStoreDatabase::~ScoreStoreDatabase() {
    if (_database.empty()) return;
    std::string ignored;
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    Exec(_admin, "DROP DATABASE IF EXISTS " + _database + " WITH (FORCE)", ignored);
}

}  // namespace Testing
