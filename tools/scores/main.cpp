// tileloop-scores: the reference score back-end, an HTTP server on 127.0.0.1 over SQLite or PostgreSQL.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include "CachingScoreStore.h"
#include "HttpServer.h"
#include "LeaderboardPage.h"
#include "OpsRoutes.h"
#include "OutageLog.h"
#include "PostLimit.h"
#include "SolveCheck.h"
#include "platform/assets/Resources.h"
#include "ScoreRoutes.h"
#include "ScoreStore.h"
#include "StaticFiles.h"

namespace {

// The API first, then the leaderboard page ("/leaderboard", and "/" unless a web folder is served
// there), then the web folder's files.
Scores::HttpResponse Answer(const Scores::ScoreServices& services, const std::string& webDir,
                            const Scores::HttpRequest& request) {
    // An empty optional means the score API has no answer for this request, so the lookup goes on.
    // Because it is asked first, a file in the web folder cannot replace a path the API answers.
    if (auto answer = Scores::AnswerScoreRequest(services, request)) return *answer;
    Scores::HttpResponse response;
    // With a web folder set, "/" fails this test and goes on to ServeStaticFile, which maps it to
    // index.html. Methods other than GET skip the page as well and end at the folder or the 404.
    if (request.method == "GET" && (request.path == "/leaderboard" || (request.path == "/" && webDir.empty()))) {
        response.contentType = "text/html; charset=utf-8";
        response.body = Scores::LeaderboardPage();
        return response;
    }
    if (!webDir.empty())
        if (auto file = Scores::ServeStaticFile(webDir, request)) return *file;
    response.status = 404;
    response.body = "not found";
    return response;
}

}  // namespace

// Setup runs in a fixed order: options are parsed, signals blocked, the store and stages opened,
// the handler built, the port bound, and then Run holds this thread until the server stops. Locals
// are destroyed in reverse order, so whatever the handler captures by reference must be declared
// before the server.
int main(int argc, char** argv) {
    CLI::App cli{"The reference score back-end of Tileloop: answers the game's form POSTs on 127.0.0.1.",
                 "tileloop-scores"};
    std::string db;
    std::string webDir;
    int port = 0;
    int pool = 16;
    Scores::HttpLimits limits;
    cli.add_option("--db", db, "database: a SQLite FILE or sqlite:FILE (created when missing), or a postgresql:// URI")
        ->required();
    cli.add_option("--pool", pool, "connections to PostgreSQL")->check(CLI::Range(1, 100));
    cli.add_option("--web", webDir, "folder whose files are served at / (the leaderboard page moves to /leaderboard)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--port", port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    cli.add_option("--workers", limits.workers, "threads answering requests")->check(CLI::Range(1, 256));
    // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into
    // 1. The upper bound is the default already in limits, so a machine with more cores keeps that
    // default. This has to precede the option below, whose parsed value then replaces it and may
    // go higher, up to 64.
    limits.ioThreads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, limits.ioThreads);
    cli.add_option("--io-threads", limits.ioThreads, "threads reading requests and writing replies")
        ->check(CLI::Range(1, 64));
    cli.add_option("--max-connections", limits.maxConnections, "connections at once; more are answered 503")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--max-connections-per-address", limits.maxConnectionsPerAddress,
                   "connections at once from one client address (0: no such limit; behind a proxy all come "
                   "from its address)")
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--trusted-proxy", limits.trustedProxy,
                   "address of the proxy in front (e.g. 127.0.0.1): its X-Forwarded-For names the client; no other "
                   "peer's is believed");
    double cacheSeconds = 1;
    cli.add_option("--read-cache", cacheSeconds,
                   "seconds a leaderboard or rank read is kept (a write to the level through this server drops "
                   "it at once); 0 reads the database every time")
        ->check(CLI::Range(0.0, 60.0));
    double requestSeconds = 10;
    double idleSeconds = 5;
    cli.add_option("--request-timeout", requestSeconds, "seconds a whole request may take to arrive")
        ->check(CLI::Range(0.1, 600.0));
    cli.add_option("--idle-timeout", idleSeconds, "seconds a kept-alive connection may wait for its next request")
        ->check(CLI::Range(0.1, 600.0));
    // The shipped stages, where the game's own tools find them (TILELOOP_ASSETS, else the source tree's).
    std::string stagesDir = Engine::Resources::DefaultRoots().assets.string();
    cli.add_option("--stages", stagesDir, "assets folder whose stageInfo.json and data/ stages posted solves are replayed on")
        ->capture_default_str();
    int playerRate = 120;
    int addressRate = 6000;
    cli.add_option("--player-posts-per-minute", playerRate, "add_score posts one player may make per minute (0: no limit)")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    cli.add_option("--address-posts-per-minute", addressRate, "posts one client address may make per minute (0: no limit)")
        ->check(CLI::Range(0, 10000000))
        ->capture_default_str();
    // The shift by 20 turns bytes into whole MiB, and the reverse shift is applied when the store
    // is opened. There the value is widened to 64 bits first, since the largest allowed setting,
    // 4096 MiB, is 4294967296 bytes and does not fit a 32-bit int.
    int logLimitMiB = static_cast<int>(Scores::kDefaultSqliteLogLimit >> 20);
    cli.add_option("--sqlite-log-limit", logLimitMiB, "MiB of SQLite's write-ahead log past which it is cut back")
        ->check(CLI::Range(1, 4096));
    // On a bad option or --help this macro returns from main with the parser's exit code, before
    // anything has been opened or started.
    CLI11_PARSE(cli, argc, argv);
    // Fractions of a millisecond are cut off; the lower range limit of 0.1 seconds still leaves
    // 100 ms, so neither timeout can become zero.
    limits.requestDeadline = std::chrono::milliseconds(static_cast<long>(requestSeconds * 1000));
    limits.idleTimeout = std::chrono::milliseconds(static_cast<long>(idleSeconds * 1000));
    // A log line to a closed stdout or stderr must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    // Termination signals go to one waiting thread, which stops the server; no other thread sees them, so
    // they are blocked before any thread starts (the SQLite store starts one as it opens).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1);  // wakes the waiting thread when the server stops by itself
    // New threads inherit this mask, and sigwait needs its signals blocked. One that arrives
    // during startup stays pending until the stopper thread collects it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    const Scores::OutageLog outages;
    std::unique_ptr<Scores::ScoreStore> store =
        Scores::OpenScoreStore(db, pool, error, static_cast<std::int64_t>(logLimitMiB) << 20);
    if (!store) {
        std::cerr << "tileloop-scores: cannot open " << Scores::RedactedStoreName(db) << ": " << error << "\n";
        return 1;
    }
    std::cout << "tileloop-scores: store " << Scores::RedactedStoreName(db) << std::endl;
    std::vector<std::string> stageProblems;
    // A null result ends the program with the reason in error, while trouble with single stages is
    // collected in stageProblems and startup goes on.
    const std::unique_ptr<Scores::SolveCheck> solves = Scores::SolveCheck::Open(stagesDir, {}, error, stageProblems);
    if (!solves) {
        std::cerr << "tileloop-scores: cannot read the stages of " << stagesDir << ": " << error << "\n";
        return 1;
    }
    // A stage that does not read cannot verify its solves; the others still do.
    for (const std::string& problem : stageProblems) std::cerr << "tileloop-scores: stage skipped: " << problem << "\n";
    std::cout << "tileloop-scores: " << solves->shippedCount() << " shipped stages from " << stagesDir << std::endl;
    Scores::PostLimit perPlayer(playerRate);
    Scores::PostLimit perAddress(addressRate);
    // The cache takes ownership of the opened store and takes its place in the same pointer. This
    // must happen before services and the handler use *store, or their reads would go around the
    // cache.
    if (cacheSeconds > 0)
        store = std::make_unique<Scores::CachingScoreStore>(
            std::move(store), std::chrono::milliseconds(static_cast<long>(cacheSeconds * 1000)));
    const Scores::ScoreServices services{*store, *solves, perPlayer, perAddress};
    Scores::RequestMetrics metrics;
    // The handler needs the connection count, but the server is constructed from the handler. The
    // lambda below captures this pointer by reference, so it sees the address assigned after
    // construction and reports 0 until then.
    Scores::HttpServer* front = nullptr;
    const std::function<std::size_t()> connections = [&front] { return front ? front->connections() : 0; };
    Scores::HttpServer server(
        [&](const Scores::HttpRequest& request) {
            const auto start = std::chrono::steady_clock::now();
            Scores::HttpResponse response;
            if (auto ops = Scores::AnswerOpsRequest(*store, metrics, connections, request))
                response = std::move(*ops);
            else
                response = Answer(services, webDir, request);
            // The time covers building the answer, not receiving the request or sending the reply.
            // Recording comes last, so a request that reads the metrics is not yet counted in
            // them.
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            metrics.Record(Scores::RouteLabel(request.path), response.status, took.count());
            return response;
        },
        limits);
    front = &server;
    // Loopback only: this server has no accounts and no TLS.
    if (!server.Listen("127.0.0.1", port, error)) {
        std::cerr << "tileloop-scores: cannot listen on 127.0.0.1:" << port << ": " << error << "\n";
        return 1;
    }
    // Written by the stopper thread and read by main, hence atomic. It is set before Stop, so main
    // sees it as true when that call is what made Run return.
    std::atomic<bool> signalled{false};
    std::thread stopper([&server, &signalled, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        server.Stop();
    });
    // Asks the server for the port, because with --port 0 the number is not known until Listen has
    // picked one.
    std::cout << "tileloop-scores listening on http://127.0.0.1:" << server.port() << std::endl;
    const bool served = server.Run();
    if (!served) std::cerr << "tileloop-scores: the server stopped unexpectedly\n";
    if (served && signalled) std::cout << "tileloop-scores: stopped" << std::endl;
    // A stop that did not come from a signal: wake the stopper so it can be joined.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGUSR1);
    // The thread uses server and signalled by reference, and destroying an unjoined std::thread
    // terminates the process. After a SIGUSR1 wake it still calls Stop, which therefore has to
    // accept a server whose Run has already returned.
    stopper.join();
    return served ? 0 : 1;
}
