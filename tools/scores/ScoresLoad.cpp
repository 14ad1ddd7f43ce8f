// tileloop-scores-load: drives a score server from N kept-alive connections for a while and prints
// requests per second and latency percentiles (the bench table's server rows).
#include <httplib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StageFiles.h"
#include "game/model/ShiftText.h"
#include "game/model/SolveScore.h"

namespace {

using Clock = std::chrono::steady_clock;

// Drives a running score server over HTTP and reports throughput and latency. Each connection gets
// its own thread, client and result slot, so the request loop shares nothing that needs a lock.
// Threads first register a player when the mode posts, then wait at a start gate, so setup stays
// outside the measured time. Main sets the deadline, opens the gate, joins the threads and only
// then merges their samples into percentiles. Both solve modes send stored stage solutions padded
// with useless shifts; the other modes need no stage files.
struct Worker {
    std::vector<double> latenciesMs;
    long failures = 0;
};

// A shipped stage's stored solution as kept shifts, and its length.
struct Solution {
    std::string shifts;
    int moves = 0;
};

// Keeps the loader's order, because main treats a solution's position plus one as its level
// number.
std::vector<Solution> StoredSolutions(const std::string& assets) {
    std::vector<Solution> solutions;
    for (const StageTool::LoadedStage& stage : StageTool::LoadStages(assets).stages) {
        std::vector<Game::LineShift> shifts;
        for (const Game::HintStepModule& step : stage.stage.steps) shifts.push_back(*Game::FromHintStep(step));
        solutions.push_back({Game::FormatShifts(shifts), static_cast<int>(shifts.size())});
    }
    return solutions;
}

// A solve of `level` with `wasted` pairs of shifts that undo each other before the stored solution: its
// form fields, scored as the game scores it; without the shifts when not `replayed`.
httplib::Params SolvePost(const Solution& solution, int level, int wasted, const std::string& game,
                          const std::string& player, bool replayed) {
    // Each pair adds two shifts and leaves the board as it was, so the padded text still ends on
    // the target. The trailing space keeps the last pair apart from the stored solution.
    std::string shifts;
    for (int i = 0; i < wasted; ++i) shifts += "r0+1 r0-1 ";
    shifts += solution.shifts;
    // The padding has to count as moves, or the claim would not match a replay. With a 10-move
    // solution and wasted = 3, the claim is scored as 16 moves against a shortest of 10.
    const Game::LevelScore earned = Game::ScoreOfSolve(solution.moves + 2 * wasted, solution.moves);
    httplib::Params fields{{"level", std::to_string(level)},  {"score", std::to_string(earned.score)},
                           {"stars", std::to_string(earned.stars)}, {"gameID", game},
                           {"playerID", player},                {"hints", "0"}};
    if (replayed) fields.emplace("shifts", shifts);
    return fields;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Loads a tileloop-scores server and prints req/s, p50 and p99.", "tileloop-scores-load"};
    std::string url = "http://127.0.0.1:8765";
    std::string mode = "add_score";
    std::string game = "g";
    int connections = 1;
    double seconds = 5;
    int levels = 100;
    cli.add_option("--url", url, "server base URL");
    std::string stages = TILELOOP_SOURCE_ASSETS;
    cli.add_option("--mode", mode,
                   "add_score (random unverified claims, one new player per connection), verified_score (solves of "
                   "shipped stages with their shifts, replayed by the server), unverified_score (the same solves "
                   "without shifts) or leaderboard (top 10 reads)")
        ->check(CLI::IsMember({"add_score", "verified_score", "unverified_score", "leaderboard"}));
    cli.add_option("--stages", stages, "assets folder of the shipped stages (verified_score)");
    cli.add_option("--connections", connections, "kept-alive connections, one thread each")->check(CLI::Range(1, 1000));
    cli.add_option("--seconds", seconds, "how long to load")->check(CLI::Range(0.5, 600.0));
    cli.add_option("--levels", levels, "levels the requests spread over")->check(CLI::Range(1, 1000000));
    cli.add_option("--game", game, "gameID");
    CLI11_PARSE(cli, argc, argv);
    const bool solves = mode == "verified_score" || mode == "unverified_score";
    // Stays empty outside the solve modes; the worker loop relies on this and picks the request
    // kind by testing whether the list is empty.
    const std::vector<Solution> solutions = solves ? StoredSolutions(stages) : std::vector<Solution>{};
    if (solves && solutions.empty()) {
        std::fprintf(stderr, "tileloop-scores-load: no stages in %s\n", stages.c_str());
        return 1;
    }
    const bool posts = mode != "leaderboard";

    // Sized once before any thread starts, since the threads keep references to their elements and
    // a later resize would leave those dangling.
    std::vector<Worker> workers(static_cast<size_t>(connections));
    std::atomic<bool> go{false};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(connections));
    // A plain variable is enough: main writes it before storing go, and the workers read it only
    // after seeing go as true, which orders the two accesses.
    Clock::time_point end;
    for (int i = 0; i < connections; ++i) {
        threads.emplace_back([&, i] {
            Worker& worker = workers[static_cast<size_t>(i)];
            httplib::Client client(url);
            client.set_keep_alive(true);
            // Sends small requests at once; otherwise Nagle's algorithm could hold them back and
            // add to the measured latency.
            client.set_tcp_nodelay(true);
            // Limits how long a silent server can hold a worker past the deadline, and so how long
            // the final join waits. A request that times out counts as a failure.
            client.set_read_timeout(10, 0);
            // A fixed seed per connection makes a worker draw the same sequence in each run while
            // differing from its neighbours: connection 0 seeds with 1, connection 1 with 7920.
            std::mt19937 random(static_cast<unsigned>(i) * 7919u + 1u);
            std::string player;
            if (posts) {
                const auto added = client.Post("/game/add_player", httplib::Params{{"gameID", game}, {"playerID", ""}});
                // Drops the first and last character of the body, the quotes around the returned
                // id: "abc" with its quotes is five characters and becomes abc. If registration
                // fails the player stays empty and the worker still runs.
                if (added && added->status == 200) player = added->body.substr(1, added->body.size() - 2);
            }
            // Counted whether or not registration worked; main waits for the full number of
            // connections, so a worker that skipped this would hang the run.
            ++ready;
            while (!go) std::this_thread::yield();
            // The deadline is checked between requests only, so one already sent is finished and
            // counted.
            while (Clock::now() < end) {
                // Levels start at 1: with 100 levels the remainder is 0 to 99 and the level 1 to
                // 100. In the solve modes the number of solutions replaces --levels, which keeps
                // the index level - 1 inside the list.
                const int level = static_cast<int>(random() % static_cast<unsigned>(
                                                       solutions.empty() ? levels : static_cast<int>(solutions.size()))) +
                                  1;
                const auto start = Clock::now();
                httplib::Result reply =
                    !solutions.empty()
                        ? client.Post("/game/add_score",
                                      SolvePost(solutions[static_cast<size_t>(level) - 1], level,
                                                static_cast<int>(random() % 4), game, player, mode == "verified_score"))
                    : mode == "add_score"
                        ? client.Post("/game/add_score", httplib::Params{{"level", std::to_string(level)},
                                                                         {"score", std::to_string(random() % 100000)},
                                                                         {"stars", std::to_string(random() % 4)},
                                                                         {"gameID", game},
                                                                         {"playerID", player}})
                        : client.Get("/game/leaderboard?gameID=" + game + "&level=" + std::to_string(level) +
                                     "&limit=10");
                // Taken before the status is looked at, but kept for 200 replies only, so timeouts
                // and refusals do not shift the percentiles.
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (reply && reply->status == 200)
                    worker.latenciesMs.push_back(ms);
                else
                    ++worker.failures;
            }
        });
    }
    while (ready < connections) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = Clock::now();
    // The seconds may be fractional, while the clock counts whole ticks, hence the cast.
    end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    go = true;
    for (std::thread& t : threads) t.join();
    // Measured after the joins rather than taken from --seconds, because the last requests run
    // past the deadline and are part of the count.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    long failures = 0;
    // Reading the workers without a lock is fine here, as their threads have been joined.
    for (const Worker& w : workers) {
        all.insert(all.end(), w.latenciesMs.begin(), w.latenciesMs.end());
        failures += w.failures;
    }
    std::sort(all.begin(), all.end());
    // Needs the sorted list. The index is p times the count, rounded down: of 200 samples, p50
    // reads index 100. The clamp keeps p = 1 inside the list, and no samples give 0.
    auto percentile = [&all](double p) {
        return all.empty() ? 0.0
                           : all[std::min(all.size() - 1, static_cast<size_t>(p * static_cast<double>(all.size())))];
    };
    std::printf("%s connections=%d requests=%zu failures=%ld req/s=%.0f p50_ms=%.2f p99_ms=%.2f\n", mode.c_str(),
                connections, all.size(), failures, static_cast<double>(all.size()) / elapsed, percentile(0.50),
                percentile(0.99));
    // A single failed request makes the exit status 1, so a script can tell a run with errors from
    // a good one.
    return failures == 0 ? 0 : 1;
}
