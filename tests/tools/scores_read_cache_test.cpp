// [tileloop-scores] Leaderboard and rank reads kept for a while never hide a write made through the same
// server, and show another server's write once their lifetime is over.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY
using namespace std::chrono_literals;
using Testing::ScoreStoreKind;

struct Api {
    explicit Api(const std::string& url) : client(url) {}
    // Registers a player in game g and returns the id without the quotes around it in the reply,
    // or an empty string on failure. Passing a known id with a new name renames that player.
    std::string Player(const std::string& id = "", const std::string& name = "") {
        httplib::Params form{{"gameID", "g"}, {"playerID", id}};
        if (!name.empty()) form.emplace("name", name);
        const auto reply = client.Post("/game/add_player", form);
        // The body is a quoted string, so a 34-character reply holds a 32-character id starting at
        // position 1.
        return reply && reply->status == 200 ? reply->body.substr(1, reply->body.size() - 2) : "";
    }
    int Score(const std::string& id, int level, int score) {
        const auto reply = client.Post("/game/add_score", httplib::Params{{"gameID", "g"},
                                                                          {"playerID", id},
                                                                          {"level", std::to_string(level)},
                                                                          {"score", std::to_string(score)},
                                                                          {"stars", "1"}});
        // No reply at all gives -1, which matches no HTTP status and so fails the caller's
        // comparison.
        return reply ? reply->status : -1;
    }
    // Anything other than a 200 reply becomes a JSON null.
    nlohmann::json Get(const std::string& target) {
        const auto reply = client.Get(target);
        return reply && reply->status == 200 ? nlohmann::json::parse(reply->body) : nlohmann::json();
    }
    // "name:score name:score ..." of a level's board.
    std::string Board(int level) {
        std::string out;
        // The scores posted here carry no shifts and so stay unverified. Without unverified=1 the
        // board would leave them out.
        const nlohmann::json board = Get("/game/leaderboard?gameID=g&unverified=1&level=" + std::to_string(level));
        for (const auto& row : board["result"])
            out += (out.empty() ? "" : " ") + row["name"].get<std::string>() + ":" +
                   std::to_string(row["score"].get<int>());
        return out;
    }
    // A player without a score on the level comes back as JSON null, which is why the result is a
    // JSON value and not an int.
    nlohmann::json Rank(const std::string& id, int level) {
        return Get("/game/rank?gameID=g&level=" + std::to_string(level) + "&playerID=" + id)["rank"];
    }
    httplib::Client client;
};

// Each test gets a database of its own, while the servers are started in the test bodies because
// their cache lifetimes differ.
class ScoresReadCacheTest : public testing::TestWithParam<ScoreStoreKind> {
  protected:
    Testing::ScoreStoreDatabase _database{GetParam()};
};

TEST_P(ScoresReadCacheTest, WritesThroughTheServerShowAtOnce) {
    TILELOOP_REQUIRE_STORE(_database);
    // Kept far longer than the test runs: anything stale would show.
    Testing::ScoresServerProcess server(_database.location(), 0, {"--read-cache", "60"});
    ASSERT_TRUE(server.running()) << server.output();
    Api api(server.url());
    const std::string ann = api.Player("", "ann");
    const std::string bob = api.Player("", "bob");
    // Reading before any score exists puts an empty board and a missing rank into the cache. The
    // reads after the first score then show that such empty answers are dropped by a write too.
    EXPECT_EQ(api.Board(1), "");
    EXPECT_TRUE(api.Rank(ann, 1).is_null());

    ASSERT_EQ(api.Score(ann, 1, 50), 200);
    EXPECT_EQ(api.Board(1), "ann:50");
    EXPECT_EQ(api.Rank(ann, 1), 1);
    ASSERT_EQ(api.Score(bob, 2, 10), 200);  // another level keeps level 1's reads
    EXPECT_EQ(api.Board(1), "ann:50");
    ASSERT_EQ(api.Score(bob, 1, 70), 200);  // a better score pushes ann down
    EXPECT_EQ(api.Board(1), "bob:70 ann:50");
    // Ann posted nothing since her rank was last read as 1. Bob's write must therefore drop the
    // kept ranks of other players on that level, not just his own.
    EXPECT_EQ(api.Rank(ann, 1), 2);

    EXPECT_EQ(api.Player(bob, "robert"), bob);  // a new name shows on every board of the game
    EXPECT_EQ(api.Board(1), "robert:70 ann:50");
    // This read also places level 2's board in the cache, so the check after the delete shows that
    // removing a player reaches every level they scored on.
    EXPECT_EQ(api.Board(2), "robert:10");
    const auto removed = api.client.Post("/game/delete_player", httplib::Params{{"gameID", "g"}, {"playerID", bob}});
    ASSERT_TRUE(removed && removed->status == 200);
    EXPECT_EQ(api.Board(1), "ann:50");
    EXPECT_EQ(api.Board(2), "");
    EXPECT_EQ(api.Rank(ann, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoresReadCacheTest, testing::Values(ScoreStoreKind::Sqlite, ScoreStoreKind::Postgres),
                         [](const auto& info) { return Testing::ScoreStoreName(info.param); });

TEST(ScoresReadCacheTwoServersTest, AnotherServersWriteShowsOnceTheReadHasExpired) {
    Testing::ScoreStoreDatabase database(ScoreStoreKind::Postgres);
    TILELOOP_REQUIRE_STORE(database);
    // Both servers share one database but not their memory, so the reader learns of the writer's
    // change only by asking the database again.
    Testing::ScoresServerProcess reader(database.location(), 0, {"--read-cache", "0.5"});
    Testing::ScoresServerProcess writer(database.location(), 0, {"--read-cache", "0.5"});
    ASSERT_TRUE(reader.running()) << reader.output();
    ASSERT_TRUE(writer.running()) << writer.output();
    Api read(reader.url());
    Api write(writer.url());
    const std::string ann = write.Player("", "ann");
    EXPECT_EQ(read.Board(1), "");  // now kept on the reader
    ASSERT_EQ(write.Score(ann, 1, 50), 200);
    // Taken once the write has been answered, so the time measured is only how long the reader
    // keeps showing its old board.
    const auto wrote = std::chrono::steady_clock::now();
    std::string seen;
    // Polls every 20 ms until the board fills. These reads must not extend the kept entry's life:
    // if each one renewed the 0.5 s, the empty board would never expire and the loop would run out
    // its 5 s.
    while ((seen = read.Board(1)).empty() && std::chrono::steady_clock::now() - wrote < 5s)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(seen, "ann:50");
    // Leaves 1.5 s of slack over the 0.5 s lifetime for a slow machine, yet is tighter than the
    // loop's own 5 s limit.
    EXPECT_LT(std::chrono::steady_clock::now() - wrote, 2s) << "kept longer than its lifetime";
}
#endif

}  // namespace
