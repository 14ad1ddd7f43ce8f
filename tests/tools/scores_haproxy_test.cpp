// [tileloop-scores] Two servers on one PostgreSQL behind HAProxy with the shipped configuration: one
// stopped (SIGTERM) and later one killed under load; every acknowledged score is in the database, no id
// is handed out twice, and the clients see at most a handful of errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "support/AcknowledgedScores.h"
#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"
#include "support/TempDir.h"

// Drives sixteen client threads through a spawned HAProxy to two score servers sharing one
// database, while the main thread stops, restarts and kills servers at set points of the load. The
// atomic done counter links the two sides: clients raise it after a request, and the main thread
// waits on it. Clients note an id or a score only after a 200, under one mutex; once they are
// joined, those notes are compared with what the surviving server returns.
extern char** environ;

namespace {

#if defined(TILELOOP_SCORES_BINARY) && defined(TILELOOP_HAPROXY_CONFIG)
using namespace std::chrono_literals;
constexpr char kHaproxy[] = "/usr/sbin/haproxy";

// The zeroed sin_port asks the kernel for an unused loopback port, and getsockname reads back
// which one it gave. The socket is closed so that the process given the number can bind it.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// HAProxy in the foreground on the shipped configuration; stopped when destroyed.
class Haproxy {
  public:
    Haproxy(int port, int first, int second, const std::filesystem::path& log) {
        std::vector<std::string> env;
        // posix_spawn replaces the child's whole environment, so the parent's variables are copied
        // before the three for the proxy are added.
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("TILELOOP_LB_PORT=" + std::to_string(port));
        env.push_back("TILELOOP_SCORES_1=127.0.0.1:" + std::to_string(first));
        env.push_back("TILELOOP_SCORES_2=127.0.0.1:" + std::to_string(second));
        // Pointers are taken only once env is complete: a later push_back could reallocate it and
        // leave them dangling.
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // -db keeps HAProxy in the foreground, so _pid stays the process that the destructor must
        // stop.
        std::string args[] = {kHaproxy, "-db", "-f", TILELOOP_HAPROXY_CONFIG};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&_pid, kHaproxy, &actions, nullptr, argv, envp.data()) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Haproxy() {
        // Without this guard a failed spawn would reach kill(-1, SIGTERM), which signals every
        // process the user may signal.
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    Haproxy(const Haproxy&) = delete;
    Haproxy& operator=(const Haproxy&) = delete;
    // Says only that the process was spawned; a rejected configuration shows up later, when
    // /health never answers 200.
    bool started() const { return _pid > 0; }

  private:
    pid_t _pid = -1;
};

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ScoresBehindHaproxyTest, OneServerStoppedAndOneKilledUnderLoadLoseNothingAcknowledged) {
    if (!std::filesystem::exists(kHaproxy)) GTEST_SKIP() << "no " << kHaproxy << " (Debian's haproxy)";
    Testing::ScoreStoreDatabase database(Testing::ScoreStoreKind::Postgres);
    TILELOOP_REQUIRE_STORE(database);
    const std::vector<std::string> options{"--pool",          "4",        "--max-connections-per-address", "0",
                                           "--trusted-proxy", "127.0.0.1"};
    const int ports[] = {FreePort(), FreePort()};
    auto first = std::make_unique<Testing::ScoresServerProcess>(database.location(), ports[0], options);
    auto second = std::make_unique<Testing::ScoresServerProcess>(database.location(), ports[1], options);
    ASSERT_TRUE(first->running()) << first->output();
    ASSERT_TRUE(second->running()) << second->output();
    // Declared before haproxy so that it is destroyed after it: the log's folder outlives the
    // process writing there.
    TestSupport::TempDir dir;
    const int lbPort = FreePort();
    Haproxy haproxy(lbPort, ports[0], ports[1], dir / "haproxy.log");
    ASSERT_TRUE(haproxy.started());
    const std::string lb = "http://127.0.0.1:" + std::to_string(lbPort);
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        httplib::Client probe(lb);
        const auto health = probe.Get("/health");
        up = health && health->status == 200;
        if (!up) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(up) << Read(dir / "haproxy.log");
    std::this_thread::sleep_for(1500ms);  // both servers seen up by the health checks

    constexpr int kClients = 16;
    constexpr int kPlayersPerClient = 15;
    constexpr int kLevels = 5;
    std::mutex mutex;
    std::vector<std::string> ids;
    Testing::AcknowledgedScores acked;
    std::atomic<int> done{0};
    std::atomic<int> errors{0};
    std::map<std::string, int> errorKinds;  // "503", "no reply", ...: under mutex
    auto failed = [&](const httplib::Result& reply) {
        ++errors;
        std::lock_guard lock(mutex);
        ++errorKinds[reply ? std::to_string(reply->status) : httplib::to_string(reply.error())];
    };
    auto client = [&](int index) {
        httplib::Client http(lb);
        http.set_keep_alive(true);
        http.set_connection_timeout(5, 0);
        http.set_read_timeout(15, 0);
        for (int p = 0; p < kPlayersPerClient; ++p) {
            const auto added = http.Post("/game/add_player", httplib::Params{{"gameID", "g"}, {"playerID", ""}});
            ++done;
            if (!added || added->status != 200) {
                failed(added);
                continue;
            }
            // The body is the id in double quotes: for six characters, substr(1, 4) leaves the
            // inner four.
            const std::string id = added->body.substr(1, added->body.size() - 2);
            {
                std::lock_guard lock(mutex);
                ids.push_back(id);
            }
            for (int level = 1; level <= kLevels; ++level) {
                // Distinct for every client, player and level: client 3, player 2, level 4 gives
                // 3024, and the part below the thousands peaks at 145.
                const int score = index * 1000 + p * 10 + level;
                const auto reply = http.Post("/game/add_score", httplib::Params{{"level", std::to_string(level)},
                                                                                {"score", std::to_string(score)},
                                                                                {"stars", "1"},
                                                                                {"gameID", "g"},
                                                                                {"playerID", id}});
                ++done;
                if (!reply || reply->status != 200) {
                    failed(reply);
                    continue;
                }
                std::lock_guard lock(mutex);
                // A score whose reply was lost may still be stored, but it was never acknowledged,
                // so nothing is claimed about it.
                acked[id][level] = score;
            }
        }
    };
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) clients.emplace_back(client, i);
    // 16 * 15 * 6 = 1440 requests, so the stop comes after 360 have finished and the kill after
    // 960. A failed registration skips its five scores, which done then never counts.
    const int total = kClients * kPlayersPerClient * (1 + kLevels);
    auto waitFor = [&](int count) {
        while (done < count) std::this_thread::sleep_for(2ms);
    };
    // A graceful stop, a restart on the same port, then a crash of the other server.
    waitFor(total / 4);
    first->Terminate();
    // Waiting for the exit also frees the port, which the restarted server binds again.
    EXPECT_EQ(first->Wait(20), 0) << "the stopped server did not exit 0";
    first = std::make_unique<Testing::ScoresServerProcess>(database.location(), ports[0], options);
    ASSERT_TRUE(first->running()) << first->output();
    std::this_thread::sleep_for(1500ms);  // seen up again
    waitFor(total * 2 / 3);
    // The first server must be back in rotation by now, or no server would be left to take the
    // load.
    second->Kill();
    for (std::thread& t : clients) t.join();

    std::lock_guard lock(mutex);
    std::string kinds;
    for (const auto& [kind, count] : errorKinds) kinds += " " + kind + ": " + std::to_string(count);
    std::printf("[ haproxy  ] %d of %d requests failed at the clients (%s), %zu players and their scores checked\n",
                errors.load(), total, kinds.empty() ? "none" : kinds.c_str() + 1, acked.size());
    RecordProperty("client_errors", errors.load());
    EXPECT_LE(errors.load(), 10) << Read(dir / "haproxy.log");
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "an id was handed out twice";
    // Asked of the first server, the only one still running. The count returned must pass 720, so
    // a run that acknowledged little cannot succeed.
    const std::size_t checked = Testing::ExpectAcknowledgedScoresStored(first->url(), acked);
    EXPECT_GT(checked, static_cast<std::size_t>(total / 2));
}
#endif

}  // namespace
