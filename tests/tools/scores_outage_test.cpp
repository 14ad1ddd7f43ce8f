// [tileloop-scores] A database outage answers 503 with Retry-After, is logged once a second with a count
// (whole lines), and writes succeed again once the database is back.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"
#include "support/TempDir.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY
using namespace std::chrono_literals;

const std::string kClusterScript =
    (std::filesystem::path(__FILE__).parent_path() / "../../tools/scores/pg_cluster.sh").lexically_normal().string();

// A PostgreSQL cluster of this test's own, so stopping it stops nobody else's database.
class OwnCluster {
  public:
    OwnCluster() {
        // The folder's name comes from TempDir (digits only): nothing outside reaches the shell.
        _uri = Run("start");
        while (!_uri.empty() && (_uri.back() == '\n' || _uri.back() == ' ')) _uri.pop_back();
    }
    ~OwnCluster() { Run("stop"); }
    const std::string& uri() const { return _uri; }
    bool Halt() { return std::system((kClusterScript + " halt " + Folder()).c_str()) == 0; }
    bool Resume() { return std::system((kClusterScript + " resume " + Folder()).c_str()) == 0; }

  private:
    std::string Folder() const { return (_dir / "pg").string(); }
    std::string Run(const char* command) {
        std::string printed;
        FILE* pipe = ::popen((kClusterScript + " " + command + " " + Folder()).c_str(), "r");
        if (!pipe) return printed;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) printed += buffer;
        ::pclose(pipe);
        return printed;
    }
    TestSupport::TempDir _dir;
    std::string _uri;
};

int AddScore(httplib::Client& client, const std::string& player, int level, std::string* retryAfter = nullptr) {
    const auto reply = client.Post("/game/add_score", httplib::Params{{"level", std::to_string(level)},
                                                                       {"score", "100"},
                                                                       {"stars", "3"},
                                                                       {"gameID", "g"},
                                                                       {"playerID", player}});
    if (!reply) return -1;
    if (retryAfter) *retryAfter = reply->get_header_value("Retry-After");
    return reply->status;
}

TEST(ScoresOutageTest, AStoppedPostgresAnswers503WithRetryAfterAndOneLogLineASecond) {
    if (!std::getenv("TILELOOP_TEST_POSTGRES")) GTEST_SKIP() << "no PostgreSQL here (./test sets TILELOOP_TEST_POSTGRES)";
    OwnCluster cluster;
    ASSERT_FALSE(cluster.uri().empty()) << "pg_cluster.sh start failed";
    Testing::ScoreStoreDatabase database(cluster.uri());
    TILELOOP_REQUIRE_STORE(database);
    // The post limits out of the way: every answer here is the database's.
    Testing::ScoresServerProcess server(database.location(), 0,
                                        {"--player-posts-per-minute", "0", "--address-posts-per-minute", "0"});
    ASSERT_TRUE(server.running()) << server.output();
    httplib::Client client(server.url());
    const auto added = client.Post("/game/add_player", httplib::Params{{"gameID", "g"}, {"playerID", ""}});
    ASSERT_TRUE(added);
    const std::string player = added->body.substr(1, added->body.size() - 2);
    ASSERT_EQ(AddScore(client, player, 1), 200);

    ASSERT_TRUE(cluster.Halt());
    // Eight clients for a bounded while: every answer is 503 with Retry-After.
    std::atomic<int> unavailable{0};
    std::atomic<int> other{0};
    std::atomic<int> withoutRetryAfter{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&, t] {
            httplib::Client mine(server.url());
            const auto end = std::chrono::steady_clock::now() + 1500ms;
            for (int i = 0; std::chrono::steady_clock::now() < end && i < 5000; ++i) {
                std::string retryAfter;
                const int status = AddScore(mine, player, 2 + t, &retryAfter);
                if (status != 503) ++other;
                else ++unavailable;
                if (status == 503 && retryAfter.empty()) ++withoutRetryAfter;
            }
        });
    for (std::thread& c : clients) c.join();
    const auto board = client.Get("/game/leaderboard?gameID=g&level=1");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->status, 503);
    EXPECT_EQ(other.load(), 0);
    EXPECT_GT(unavailable.load(), 8);
    EXPECT_EQ(withoutRetryAfter.load(), 0);

    // The counts arrive once a second, one whole line per second, and add up to what was answered.
    std::this_thread::sleep_for(1300ms);
    const std::string log = server.output();
    const std::regex line(R"(^tileloop-scores: database unavailable: ([0-9]{1,3}(,[0-9]{3})*) requests? in the last second$)");
    long long counted = 0;
    int lines = 0;
    std::istringstream text(log);
    for (std::string l; std::getline(text, l);) {
        if (l.find("unavailable") == std::string::npos) continue;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(l, match, line)) << "a garbled or unexpected line: " << l;
        std::string digits = match[1];
        std::erase(digits, ',');
        counted += std::stoll(digits);
        ++lines;
    }
    EXPECT_EQ(counted, unavailable.load() + 1) << log;  // the clients' and the leaderboard's
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 4) << log;  // about 2.8 s of outage: a line a second, not one a request

    // The database is back: writes land again (the pool reconnects at the next use).
    ASSERT_TRUE(cluster.Resume());
    int status = 0;
    for (int attempt = 0; attempt < 50 && (status = AddScore(client, player, 20)) != 200; ++attempt)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(status, 200);
    const auto scores = client.Post("/game/scores", httplib::Params{{"gameID", "g"}, {"playerID", player}});
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->body, R"({"result":[{"l":1,"s":100,"x":3},{"l":20,"s":100,"x":3}]})");
}
#endif

}  // namespace
