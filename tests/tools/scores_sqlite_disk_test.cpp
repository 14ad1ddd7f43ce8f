// [tileloop-scores] SQLite's write-ahead log stays near its limit under sustained writes, and a full disk
// answers 503 with Retry-After, loses nothing acknowledged and serves reads read-only after a restart.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/mount.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include <sqlite3.h>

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

// A small file system of the test's own (tmpfs): the kernel's own "no space left" on the database, its
// log and its index file alike, and space that returns when a filler file goes. Needs the right to mount
// (root here); skipped otherwise.
class SmallDisk {
  public:
    explicit SmallDisk(const fs::path& folder) : _folder(folder) {
        fs::create_directories(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m") == 0)
            _mounted = true;
        else
            _why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (_mounted) ::umount2(_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return _mounted; }
    const std::string& why() const { return _why; }

    // Takes every free byte (bounded by the disk's size).
    void Fill() {
        std::FILE* filler = std::fopen((_folder / "filler").c_str(), "ab");
        if (!filler) return;
        const std::vector<char> block(4096, 'x');
        for (int i = 0; i < 4096 && std::fwrite(block.data(), 1, block.size(), filler) == block.size(); ++i)
            std::fflush(filler);
        std::fclose(filler);
    }
    void Free() { fs::remove(_folder / "filler"); }

  private:
    fs::path _folder;
    bool _mounted = false;
    std::string _why;
};

// Every acknowledged score of `player` is listed, each on its own level.
void ExpectAcknowledged(httplib::Client& client, const std::string& player, const std::vector<int>& levels) {
    const auto listing = client.Post("/game/scores", httplib::Params{{"gameID", "g"}, {"playerID", player}});
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->status, 200) << listing->body;
    const nlohmann::json result = nlohmann::json::parse(listing->body)["result"];
    std::vector<int> listed;
    for (const auto& row : result) listed.push_back(row["l"].get<int>());
    for (const int level : levels)
        EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), level)) << "acknowledged level " << level << " lost";
}

TEST(ScoresSqliteDiskTest, AFullDiskAnswers503LosesNothingAndServesReadsAfterARestart) {
    TestSupport::TempDir dir;
    SmallDisk disk(dir / "disk");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string db = (dir / "disk" / "scores.db").string();
    std::vector<int> acknowledged;
    std::string player;
    int level = 0;
    // Posts on new levels until `until` answers (or a bounded number of tries); every 200 is kept, every
    // 503 must say when to come back.
    auto post = [&](httplib::Client& client, int until, int tries) {
        int status = 0;
        for (int i = 0; i < tries && status != until; ++i) {
            std::string retryAfter;
            ++level;
            status = AddScore(client, player, level, level, &retryAfter);
            if (status == 200) acknowledged.push_back(level);
            EXPECT_TRUE(status == 200 || status == 503) << "level " << level << ": " << status;
            if (status == 503) {
                EXPECT_FALSE(retryAfter.empty());
            }
            if (status != until) std::this_thread::sleep_for(status == 503 ? 50ms : 0ms);
        }
        return status;
    };
    {
        Testing::ScoresServerProcess server(db, 0, {"--sqlite-log-limit", "1"});
        ASSERT_TRUE(server.running()) << server.output();
        httplib::Client client(server.url());
        player = NewPlayer(client);
        ASSERT_FALSE(player.empty());
        ASSERT_EQ(post(client, 503, 20), 200);  // room: all land

        disk.Fill();
        EXPECT_EQ(post(client, 503, 5000), 503) << "a full disk still took every write";
        std::this_thread::sleep_for(1100ms);  // the outage log's second
        EXPECT_NE(server.output().find("tileloop-scores: disk full: "), std::string::npos) << server.output();
        disk.Free();
        EXPECT_EQ(post(client, 200, 100), 200) << "writes did not come back with the space";
        ExpectAcknowledged(client, player, acknowledged);
    }
    // A stop (SIGTERM) closes the file cleanly: the log is copied in and removed.
    EXPECT_FALSE(fs::exists(db + "-wal"));
    // Restarted on a full disk: the file opens read-only, serves reads and refuses writes for now.
    disk.Fill();
    Testing::ScoresServerProcess server(db, 0, {"--sqlite-log-limit", "1"});
    ASSERT_TRUE(server.running()) << server.output();
    EXPECT_NE(server.output().find("serving reads only"), std::string::npos) << server.output();
    httplib::Client client(server.url());
    ExpectAcknowledged(client, player, acknowledged);
    const auto board = client.Get("/game/leaderboard?gameID=g&level=1&unverified=1");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->status, 200);
    EXPECT_EQ(post(client, 200, 3), 503);
    // Space returns: the server takes writes again by itself.
    disk.Free();
    EXPECT_EQ(post(client, 200, 100), 200);
    ExpectAcknowledged(client, player, acknowledged);
}
// Another process holding the file's write lock past the server's wait: 503 "database busy", then the
// write lands once the lock is let go.
TEST(ScoresSqliteDiskTest, AFileLockedByAnotherWriterAnswers503UntilItIsFree) {
    Testing::ScoreStoreDatabase database(Testing::ScoreStoreKind::Sqlite);
    Testing::ScoresServerProcess server(database.location());
    ASSERT_TRUE(server.running()) << server.output();
    httplib::Client client(server.url());
    client.set_read_timeout(10, 0);
    const std::string player = NewPlayer(client);
    ASSERT_FALSE(player.empty());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(database.location().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string retryAfter;
    const auto reply = client.Post("/game/add_score", httplib::Params{{"level", "1"},
                                                                       {"score", "5"},
                                                                       {"stars", "1"},
                                                                       {"gameID", "g"},
                                                                       {"playerID", player}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 503);
    EXPECT_EQ(reply->body, "database busy");
    EXPECT_EQ(reply->get_header_value("Retry-After"), "1");
    // Reads go on beside the other writer.
    const auto board = client.Get("/game/leaderboard?gameID=g&level=1&unverified=1");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->status, 200);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(AddScore(client, player, 1, 5), 200);
}
#endif

}  // namespace
