// [tileloop-scores] Two servers on one PostgreSQL database hand out unique ids and lose no acknowledged
// score, even when one of them is killed mid-load.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <vector>

#include "support/AcknowledgedScores.h"
#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY
// Client threads spread registrations and score posts over two server processes sharing one
// database, and record only what a server answered with 200. Once a third of the possible
// acknowledgements are in, the main thread kills the first server and the clients carry on with
// the second. After all threads are joined, the recorded ids must be distinct and the recorded
// scores are checked through the survivor.
TEST(ScoresTwoServersTest, OneKilledMidLoadLosesNoAcknowledgedRow) {
    Testing::ScoreStoreDatabase database(Testing::ScoreStoreKind::Postgres);
    TILELOOP_REQUIRE_STORE(database);
    Testing::ScoresServerProcess first(database.location(), 0, {"--pool", "4"});
    Testing::ScoresServerProcess second(database.location(), 0, {"--pool", "4"});
    ASSERT_TRUE(first.running()) << first.output();
    ASSERT_TRUE(second.running()) << second.output();

    // Each client registers players and posts five levels for each, alternating between the servers.
    constexpr int kClients = 24;
    constexpr int kPlayersPerClient = 12;
    constexpr int kLevels = 5;
    std::mutex mutex;
    std::vector<std::string> ids;                     // every id a server acknowledged
    Testing::AcknowledgedScores acked;  // player -> level -> score acknowledged
    std::atomic<int> acknowledgements{0};
    std::atomic<bool> firstKilled{false};
    auto client = [&](int index) {
        // Each thread has its own connections; index 1 must stay the second server, since the
        // fallbacks below rely on it surviving.
        httplib::Client servers[] = {httplib::Client(first.url()), httplib::Client(second.url())};
        for (auto& s : servers) {
            s.set_keep_alive(true);
            s.set_connection_timeout(2, 0);
            s.set_read_timeout(5, 0);
        }
        int turn = index;
        // Starting at the client's index makes even clients begin on the first server and odd ones
        // on the second.
        auto pick = [&]() -> httplib::Client& { return servers[firstKilled ? 1 : (turn++ % 2)]; };
        for (int p = 0; p < kPlayersPerClient; ++p) {
            auto added = pick().Post("/game/add_player", httplib::Params{{"gameID", "g"}, {"playerID", ""}});
            // A registration that fails, as when the first server dies under it, gets one more try
            // on the survivor; without an id the player's five scores are skipped.
            if (!added || added->status != 200)
                added = servers[1].Post("/game/add_player", httplib::Params{{"gameID", "g"}, {"playerID", ""}});
            if (!added || added->status != 200) continue;
            // The reply body is the id in quotes, so the first and last characters are dropped.
            const std::string id = added->body.substr(1, added->body.size() - 2);
            {
                std::lock_guard lock(mutex);
                ids.push_back(id);
            }
            ++acknowledgements;
            for (int level = 1; level <= kLevels; ++level) {
                // Distinct for each client, player and level: client 2, player 3, level 4 posts
                // 2034.
                const int score = index * 1000 + p * 10 + level;
                const httplib::Params form{{"level", std::to_string(level)},
                                           {"score", std::to_string(score)},
                                           {"stars", "1"},
                                           {"gameID", "g"},
                                           {"playerID", id}};
                const auto reply = pick().Post("/game/add_score", form);
                if (!reply || reply->status != 200) continue;  // not acknowledged: may or may not be stored
                std::lock_guard lock(mutex);
                acked[id][level] = score;
                ++acknowledgements;
            }
        }
    };
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) clients.emplace_back(client, i);
    // 24 * 12 * 6 = 1728 possible acknowledgements, so the kill comes after 576.
    const int total = kClients * kPlayersPerClient * (1 + kLevels);
    while (acknowledgements < total / 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    first.Kill();
    // Set only after the kill, so some requests can still meet the dead server.
    firstKilled = true;
    for (std::thread& t : clients) t.join();

    std::lock_guard lock(mutex);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "an id was handed out twice";
    // More than 144 of 288 registrations must succeed, or the uniqueness check would prove little.
    EXPECT_GT(ids.size(), static_cast<size_t>(kClients * kPlayersPerClient / 2));
    const std::size_t checked = Testing::ExpectAcknowledgedScoresStored(second.url(), acked);
    EXPECT_GT(checked, static_cast<std::size_t>(total / 2));
}
#endif

}  // namespace
