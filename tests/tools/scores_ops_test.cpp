// [tileloop-scores] What operators and load balancers see: /health follows the database, /metrics counts
// requests in the Prometheus text format, and SIGTERM stops the server without dropping a request in flight.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/RawConnection.h"
#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY
using namespace std::chrono_literals;
using Testing::RawConnection;
using Testing::ScoreStoreKind;

// Builds the raw bytes of one HTTP/1.1 request. No Connection header is sent, so by the protocol's
// default the connection may stay open after the reply, which the held and idle connections below
// depend on.
std::string Request(const std::string& method, const std::string& target, const std::string& body = "") {
    std::string head = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // Only a POST states a length. It is taken from the body itself, so cutting the finished
    // string short leaves the server waiting for a known number of bytes.
    if (method == "POST")
        head += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n";
    return head + "\r\n" + body;
}

// Opens a new connection for each call, so every request made through here also counts once in the
// server's connection gauge until it is closed.
std::string Ask(int port, const std::string& request) {
    RawConnection raw(port);
    raw.Send(request);
    return raw.ReadReply();
}

// A reply without a line end makes find return npos, and substr then gives back the whole text. An
// empty reply therefore fails the comparison instead of throwing.
std::string StatusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

class ScoresOpsTest : public testing::TestWithParam<ScoreStoreKind> {
  protected:
    // The server gets the database's location on its command line, so the store has to be usable
    // first. A fatal failure here keeps the test body from running.
    void SetUp() override {
        TILELOOP_REQUIRE_STORE(_database);
        _server = std::make_unique<Testing::ScoresServerProcess>(_database.location());
        ASSERT_TRUE(_server->running()) << _server->output();
    }
    int port() const { return _server->port(); }

    // Declared before the server, so it is destroyed after it: the process goes away before the
    // database it uses.
    Testing::ScoreStoreDatabase _database{GetParam()};
    std::unique_ptr<Testing::ScoresServerProcess> _server;
};

TEST_P(ScoresOpsTest, MetricsCountRequestsByRouteAndStatus) {
    EXPECT_EQ(StatusLine(Ask(port(), Request("GET", "/health"))), "HTTP/1.1 200 OK");
    const std::string added = Ask(port(), Request("POST", "/game/add_player", "gameID=g&playerID="));
    // The separator and opening quote take 5 characters, and one more goes for the closing quote.
    // With the separator at 100 and a 32-character id the reply is 138 long, and 138 - 100 - 6 =
    // 32.
    const std::string id = added.substr(added.find("\r\n\r\n\"") + 5, added.size() - added.find("\r\n\r\n\"") - 6);
    Ask(port(), Request("POST", "/game/add_score", "gameID=g&playerID=" + id + "&level=1&score=5&stars=1"));
    // Same route with a score that is not a number: it must show up as a separate 400 line, not be
    // added to the 200 count.
    Ask(port(), Request("POST", "/game/add_score", "gameID=g&playerID=" + id + "&level=1&score=x&stars=1"));
    Ask(port(), Request("GET", "/no/such/path/1"));
    Ask(port(), Request("GET", "/no/such/path/2"));
    RawConnection held(port());  // one connection open while the metrics are read
    held.Send(Request("GET", "/health"));
    held.ReadReply();

    // Seven requests came before this one: two to /health, one add_player, two add_score and two
    // unknown paths. The expected total is 7, so the /metrics request is not part of its own
    // reply.
    const std::string reply = Ask(port(), Request("GET", "/metrics"));
    ASSERT_EQ(StatusLine(reply), "HTTP/1.1 200 OK") << reply;
    EXPECT_NE(reply.find("Content-Type: text/plain; version=0.0.4"), std::string::npos);
    for (const char* line : {
             "tileloop_http_requests_total{route=\"/game/add_score\",status=\"200\"} 1\n",
             "tileloop_http_requests_total{route=\"/game/add_score\",status=\"400\"} 1\n",
             "tileloop_http_requests_total{route=\"/game/add_player\",status=\"200\"} 1\n",
             "tileloop_http_requests_total{route=\"/health\",status=\"200\"} 2\n",
             // Unknown paths share one label, so outside input cannot grow the table.
             "tileloop_http_requests_total{route=\"other\",status=\"404\"} 2\n",
             "tileloop_http_request_duration_seconds_bucket{le=\"+Inf\"} 7\n",
             "tileloop_http_request_duration_seconds_count 7\n",
             "# TYPE tileloop_http_request_duration_seconds histogram\n",
         })
        EXPECT_NE(reply.find(line), std::string::npos) << "no line " << line << " in\n" << reply;
    // The held connection and the one asking: the earlier ones close on the server's side a moment after
    // their reply, so the gauge is read until they have.
    std::string gauge = reply;
    // Up to 100 polls with 20 ms between them, so about 2 s before giving up. Each poll's own
    // connection is one of the two expected, and the held one is the other.
    for (int i = 0; i < 100 && gauge.find("tileloop_http_connections 2\n") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gauge = Ask(port(), Request("GET", "/metrics"));
    }
    EXPECT_NE(gauge.find("tileloop_http_connections 2\n"), std::string::npos) << gauge;
    EXPECT_NE(reply.find("tileloop_store_pool_in_use "), std::string::npos) << reply;
    // Compares two truth values, so the line must be present on SQLite and must be absent on
    // PostgreSQL.
    EXPECT_EQ(reply.find("tileloop_sqlite_log_bytes ") != std::string::npos, GetParam() == ScoreStoreKind::Sqlite)
        << reply;
}

TEST_P(ScoresOpsTest, SigtermAnswersTheRequestInFlightThenExitsZero) {
    // This connection has had its answer and has nothing pending, which is what sets it apart from
    // the busy one when the signal arrives.
    RawConnection idle(port());
    idle.Send(Request("GET", "/health"));
    ASSERT_EQ(StatusLine(idle.ReadReply()), "HTTP/1.1 200 OK");
    // Half a request is in when the signal comes; the rest follows.
    const std::string add = Request("POST", "/game/add_player", "gameID=g&playerID=");
    RawConnection busy(port());
    // Holds back the last 4 bytes: the headers promise 18 bytes of body and the server has 14, so
    // it cannot answer yet.
    ASSERT_TRUE(busy.Send(add.substr(0, add.size() - 4)));
    // Gives the server time to read the partial request. Otherwise the signal could find a
    // connection that still looks idle.
    std::this_thread::sleep_for(200ms);
    _server->Terminate();
    // Checked while the busy request is still incomplete, so closing idle connections must not
    // wait for it.
    EXPECT_TRUE(idle.ClosedWithin(3s)) << "an idle connection stayed open";
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(busy.Send(add.substr(add.size() - 4)));
    const std::string reply = busy.ReadReply();
    EXPECT_EQ(StatusLine(reply), "HTTP/1.1 200 OK") << reply;
    EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
    EXPECT_EQ(_server->Wait(10), 0);
    // Comes after Wait, once the process has ended, so the port must refuse a new connection.
    EXPECT_FALSE(RawConnection(port()).open()) << "still accepting after the stop";
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoresOpsTest, testing::Values(ScoreStoreKind::Sqlite, ScoreStoreKind::Postgres),
                         [](const auto& info) { return Testing::ScoreStoreName(info.param); });

// Runs one statement on the test's own database; true when it worked.
bool Exec(PGconn* connection, const std::string& sql) {
    PGresult* result = PQexec(connection, sql.c_str());
    // ALTER reports COMMAND_OK and SELECT reports TUPLES_OK, so both count as success.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok) ADD_FAILURE() << sql << ": " << PQerrorMessage(connection);
    PQclear(result);
    return ok;
}

TEST(ScoresHealthTest, HealthIs503WhileTheDatabaseRefusesAndRecovers) {
    Testing::ScoreStoreDatabase database(ScoreStoreKind::Postgres);
    TILELOOP_REQUIRE_STORE(database);
    Testing::ScoresServerProcess server(database.location(), 0, {"--pool", "2"});
    ASSERT_TRUE(server.running()) << server.output();
    ASSERT_EQ(StatusLine(Ask(server.port(), Request("GET", "/health"))), "HTTP/1.1 200 OK");

    // From the cluster's maintenance database: the test's own may not refuse the session that changes it.
    const std::string& location = database.location();
    // The URI must end in the database name. The text after its last slash is the name, and the
    // text before it is reused to reach the postgres database of the same cluster.
    const std::string name = location.substr(location.rfind('/') + 1);
    PGconn* admin = PQconnectdb((location.substr(0, location.rfind('/')) + "/postgres").c_str());
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    // The database stops taking connections and drops the server's.
    ASSERT_TRUE(Exec(admin, "ALTER DATABASE " + name + " ALLOW_CONNECTIONS false"));
    // Must follow the ALTER: refusing new connections does not end existing sessions, and ending
    // them first would let the server reconnect in between.
    ASSERT_TRUE(Exec(admin, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name + "'"));
    const std::string down = Ask(server.port(), Request("GET", "/health"));
    EXPECT_EQ(StatusLine(down), "HTTP/1.1 503 Service Unavailable") << down;
    EXPECT_NE(down.find("Retry-After: "), std::string::npos) << down;

    ASSERT_TRUE(Exec(admin, "ALTER DATABASE " + name + " ALLOW_CONNECTIONS true"));
    PQfinish(admin);
    // Asked once, without a retry loop: the first request after the database returns must already
    // find a working connection.
    EXPECT_EQ(StatusLine(Ask(server.port(), Request("GET", "/health"))), "HTTP/1.1 200 OK");
}
#endif

}  // namespace
