// [tileloop-scores] The server keeps its port to itself and cannot be stalled by slow, idle or pipelining clients.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/RawConnection.h"
#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY
using namespace std::chrono_literals;

using Testing::RawConnection;

// The body must already be form-encoded, as only its length is computed here. There is no
// Connection header, so under HTTP/1.1 the connection stays open for further requests.
std::string FormPost(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// True when an ordinary client is answered within 2 s.
bool AnswersPromptly(const Testing::ScoresServerProcess& server) {
    httplib::Client client(server.url());
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(2, 0);
    // The two client timeouts run separately: 1.5 s to connect and 1.5 s to answer would pass
    // both, so the total is measured as well.
    const auto start = std::chrono::steady_clock::now();
    const auto reply = client.Post("/game/add_game", httplib::Params{{"gameID", "g"}, {"name", "G"}});
    return reply && reply->status == 200 && std::chrono::steady_clock::now() - start < 2s;
}

// Runs each test once per store kind. The tests start their own servers because the arguments
// differ; being locals, those servers are gone before _database is destroyed.
class ScoresServerFaultsTest : public testing::TestWithParam<Testing::ScoreStoreKind> {
  protected:
    void SetUp() override { TILELOOP_REQUIRE_STORE(_database); }
    const std::string& db() const { return _database.location(); }

    Testing::ScoreStoreDatabase _database{GetParam()};
};

// The second server is given the port the first one got, so its bind must fail. Were the port
// shared, connections could reach either process.
TEST_P(ScoresServerFaultsTest, SecondServerOnABusyPortSaysCannotListenAndExits) {
    Testing::ScoresServerProcess first(db());
    ASSERT_TRUE(first.running()) << first.output();
    Testing::ScoresServerProcess second(db(), first.port());
    EXPECT_FALSE(second.running()) << "a second server shares port " << first.port();
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_NE(second.output().find("cannot listen"), std::string::npos) << second.output();
}

TEST_P(ScoresServerFaultsTest, SlowClientsDoNotStallOthersAndRunOutOfTime) {
    // The 3 s limit covers a whole request. At one byte per 200 ms the 136-byte request below
    // would need about 27 s, so it runs out of time long before it is complete.
    Testing::ScoresServerProcess server(db(), 0, {"--request-timeout", "3"});
    ASSERT_TRUE(server.running()) << server.output();
    // More slow clients than any worker pool here: each sends one byte every 200 ms, always within a
    // per-receive timeout.
    constexpr int kSlow = 40;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlow; ++i) slow.push_back(std::make_unique<RawConnection>(server.port()));
    const std::string request = FormPost("/game/add_game", "gameID=slow&name=S");
    std::atomic<bool> stop{false};
    // The thread uses slow, request and stop by reference, so they must outlive it, and slow must
    // not change while it runs.
    std::thread trickle([&] {
        for (size_t at = 0; at < request.size() && !stop; ++at) {
            for (auto& c : slow) c->Send(request.substr(at, 1));
            std::this_thread::sleep_for(200ms);
        }
    });
    // After 1.5 s each slow client has sent about 8 bytes and is still inside its 3 s, so the
    // ordinary request meets 40 unfinished ones.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(AnswersPromptly(server)) << "slow clients stalled the server";
    // The whole request had 3 s: the slow clients are answered 408 and closed.
    const std::string answer = slow.front()->Read();
    // Stop and join come before the last check, and no ASSERT stands between the thread's start
    // and here: an early return would destroy a joinable thread, which terminates the program.
    stop = true;
    trickle.join();
    EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0u) << answer;
}

TEST_P(ScoresServerFaultsTest, IdleConnectionsDoNotStallOthers) {
    Testing::ScoresServerProcess server(db());
    ASSERT_TRUE(server.running()) << server.output();
    // From another address than the ordinary client's, as a hostile client's would be: more than that
    // address may hold, and none of them locks the others out.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 300; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
        ASSERT_TRUE(idle.back()->open());
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(AnswersPromptly(server)) << "300 idle connections stalled the server";
}

TEST_P(ScoresServerFaultsTest, PipelinedRequestsAreAnsweredInOrder) {
    Testing::ScoresServerProcess server(db());
    ASSERT_TRUE(server.running()) << server.output();
    RawConnection c(server.port());
    ASSERT_TRUE(c.open());
    // Three requests with three different answers in one write: they come back in that order.
    ASSERT_TRUE(c.Send(FormPost("/game/scores", "gameID=g&playerID=nobody") + FormPost("/game/add_game", "gameID=g") +
                       FormPost("/game/add_game", "gameID=g&name=G")));
    const std::string replies = c.Read("\"ok\"");
    const size_t unknown = replies.find("\r\n\r\nunknown player");
    const size_t missing = replies.find("\r\n\r\nname is missing");
    const size_t ok = replies.find("\r\n\r\n\"ok\"");
    ASSERT_NE(unknown, std::string::npos) << replies;
    ASSERT_NE(missing, std::string::npos) << replies;
    ASSERT_NE(ok, std::string::npos) << replies;
    EXPECT_LT(unknown, missing);
    EXPECT_LT(missing, ok);
}

// Adds the store's name to each test name, so a failure shows which store it happened on.
INSTANTIATE_TEST_SUITE_P(Stores, ScoresServerFaultsTest,
                         testing::Values(Testing::ScoreStoreKind::Sqlite, Testing::ScoreStoreKind::Postgres),
                         [](const auto& info) { return Testing::ScoreStoreName(info.param); });
#endif

}  // namespace
