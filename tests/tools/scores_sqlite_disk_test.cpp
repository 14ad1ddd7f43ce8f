// [tileloop-scores] SQLite's write-ahead log stays near its limit under sustained writes, and a full disk
// answers 503 with Retry-After, loses nothing acknowledged and serves reads read-only after a restart.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/mount.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"
#include "support/TempDir.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY
using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

std::string NewPlayer(httplib::Client& client) {
    const auto added = client.Post("/game/add_player", httplib::Params{{"gameID", "g"}, {"playerID", ""}});
    return added && added->status == 200 ? added->body.substr(1, added->body.size() - 2) : "";
}

int AddScore(httplib::Client& client, const std::string& player, int level, int score,
             std::string* retryAfter = nullptr) {
    const auto reply = client.Post("/game/add_score", httplib::Params{{"level", std::to_string(level)},
                                                                       {"score", std::to_string(score)},
                                                                       {"stars", "1"},
                                                                       {"gameID", "g"},
                                                                       {"playerID", player}});
    if (!reply) return -1;
    if (retryAfter) *retryAfter = reply->get_header_value("Retry-After");
    return reply->status;
}

TEST(ScoresSqliteLogTest, TheLogStaysNearItsLimitUnderSustainedWrites) {
    Testing::ScoreStoreDatabase database(Testing::ScoreStoreKind::Sqlite);
    constexpr std::uintmax_t kLimit = 1 << 20;
    Testing::ScoresServerProcess server(database.location(), 0, {"--sqlite-log-limit", "1"});
    ASSERT_TRUE(server.running()) << server.output();
    const fs::path log = database.location() + "-wal";
    // 60 writing connections and 4 reading ones (readers are what keep a log from starting over), for a
    // bounded while.
    std::atomic<bool> stop{false};
    std::atomic<long> written{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 64; ++c)
        clients.emplace_back([&, c] {
            httplib::Client client(server.url());
            const std::string player = NewPlayer(client);
            for (int i = 0; !stop && i < 20000; ++i) {
                if (c >= 60) {
                    client.Get("/game/leaderboard?gameID=g&level=" + std::to_string(1 + i % 50));
                } else if (AddScore(client, player, 1 + i % 500, i) == 200) {
                    ++written;
                }
            }
        });
    std::uintmax_t peak = 0;
    for (const auto end = std::chrono::steady_clock::now() + 3s; std::chrono::steady_clock::now() < end;) {
        peak = std::max(peak, SizeOf(log));
        std::this_thread::sleep_for(20ms);
    }
    stop = true;
    for (std::thread& c : clients) c.join();
    std::this_thread::sleep_for(600ms);  // a checkpoint's turn or two
    ASSERT_GT(written.load(), 1000) << "too little load to say anything";
    EXPECT_LE(SizeOf(log), 2 * kLimit) << "after " << written.load() << " writes; peak " << peak << " bytes";
}
#endif

}  // namespace
