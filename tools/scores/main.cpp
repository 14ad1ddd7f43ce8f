// tileloop-scores: the reference score back-end, an HTTP server on 127.0.0.1 over a SQLite file.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include "ScoreRoutes.h"
#include "ScoreStore.h"

int main(int argc, char** argv) {
    CLI::App cli{"The reference score back-end of Tileloop: answers the game's form POSTs on 127.0.0.1.",
                 "tileloop-scores"};
    std::string db;
    int port = 0;
    cli.add_option("--db", db, "SQLite database FILE (created when missing)")->required();
    cli.add_option("--port", port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    CLI11_PARSE(cli, argc, argv);

    Scores::ScoreStore store(db);
    if (!store.ok()) {
        std::cerr << "tileloop-scores: cannot open " << db << ": " << store.error() << "\n";
        return 1;
    }
    // Termination signals go to one waiting thread, which stops the server; the server's threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1);  // wakes the waiting thread when the server stops by itself
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_timeout(1);
    Scores::AddScoreRoutes(server, store);
    // Loopback only: this server has no accounts and no TLS.
    const int bound =
        port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "tileloop-scores: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::atomic<bool> signalled{false};
    std::thread stopper([&server, &signalled, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        server.stop();
    });
    std::cout << "tileloop-scores listening on http://127.0.0.1:" << bound << std::endl;
    const bool served = server.listen_after_bind();
    if (!served) std::cerr << "tileloop-scores: the server stopped unexpectedly\n";
    // A stop that did not come from a signal: wake the stopper so it can be joined.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGUSR1);
    stopper.join();
    return served ? 0 : 1;
}
