// tileloop-stages: generates, validates and solves the game's stage files; prints daily and endless stages.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <thread>

#include "Commands.h"
#include "game/model/StageGenerator.h"

// Declares the subcommands, parses the command line into the local variables, then runs the chosen
// subcommand and returns its exit code. Some variables serve two subcommands: `assets` for
// validate and solve, `threads` for generate and solve, `date` for daily and daily-year. That
// works because one run takes exactly one subcommand.
int main(int argc, char** argv) {
    CLI::App app{
        "Stage tool for Tileloop. One shift = one row or one column moved by any number of cells "
        "(1..5, wrapping), as one drag counts as one move in the game; 60 shifts are possible from any "
        "board.\n"
        "Stored steps: \"right\"/\"left\" move every tile of \"row\" (1 = top) that many cells right/left, "
        "\"down\"/\"up\" move every tile of \"column\" (1 = left) that many cells down/up; tiles wrap "
        "around."};
    app.require_subcommand(1);
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 4 stays
    // 4, and 16 is capped at 6. --jobs can go above the cap.
    const int defaultThreads = static_cast<int>(std::max(1u, std::min(6u, std::thread::hardware_concurrency())));

    std::uint64_t seed = 1;
    int count = 100;
    std::string out = "assets";
    int threads = defaultThreads;
    CLI::App* generate = app.add_subcommand("generate", "write stageInfo.json and data/stageN.json");
    generate->add_option("--seed", seed, "generator seed");
    generate->add_option("--count", count, "number of levels")->check(CLI::Range(1, 10000));
    generate->add_option("--out", out, "assets folder to write into");
    generate->add_option("--jobs", threads, "threads")->check(CLI::Range(1, 64));

    std::string assets = "assets";
    CLI::App* validate = app.add_subcommand(
        "validate", "parse every indexed stage with the game's parser and check its steps reach its solution");
    validate->add_option("assets", assets, "assets folder");

    // 0 tells RunSolve to take every stage. PositiveNumber refuses 0 on the command line, so it
    // can only mean that --level was not given.
    int level = 0;
    int maxDepth = Game::kProofDepth;
    bool all = false;
    CLI::App* solve = app.add_subcommand(
        "solve", "shortest solutions by bidirectional breadth-first search; proves stored steps shortest");
    solve->add_option("--assets", assets, "assets folder");
    auto* levelOption =
        solve->add_option("--level", level, "one level (prints its shortest solution)")->check(CLI::PositiveNumber);
    solve->add_flag("--all", all, "every level (the default)")->excludes(levelOption);
    // The search runs from both ends, so two more shifts of depth add one to each side, and each
    // side grows by the 60 possible shifts.
    solve->add_option("--max-depth", maxDepth, "deepest solution searched; memory grows about 60x per 2 levels")
        ->check(CLI::Range(0, 10));
    solve->add_option("--jobs", threads, "threads")->check(CLI::Range(1, 64));

    std::string date;
    CLI::App* daily = app.add_subcommand("daily", "print the day's stage file as the game builds it");
    daily->add_option("date", date, "the UTC day, YYYY-MM-DD")->required();

    std::uint64_t endlessSeed = 0;
    std::string difficulty;
    CLI::App* endless = app.add_subcommand("endless", "print an endless stage file as the game builds it");
    endless->add_option("seed", endlessSeed, "the seed shown on the win popup")->required();
    endless->add_option("difficulty", difficulty, "easy, medium or hard")->required();

    int days = 365;
    CLI::App* dailyYear = app.add_subcommand(
        "daily-year", "build the daily stages of consecutive days on one thread: times and shortest lengths");
    dailyYear->add_option("from", date, "the first day, YYYY-MM-DD")->required();
    // The lower bound of 1 matters: RunDailyYear takes the median and the maximum of its times and
    // needs at least one.
    dailyYear->add_option("--days", days, "number of days")->check(CLI::Range(1, 3660));

    // On a parse error or --help this macro prints the message and returns from main, so the code
    // below sees only checked values.
    CLI11_PARSE(app, argc, argv);
    // Turns an exception that reaches main, such as a filesystem error or running out of memory,
    // into a message and exit code 1.
    try {
        if (*generate) return StageTool::RunGenerate(seed, count, out, threads);
        if (*validate) return StageTool::RunValidate(assets);
        if (*daily) return StageTool::RunDaily(date);
        if (*endless) return StageTool::RunEndless(endlessSeed, difficulty);
        if (*dailyYear) return StageTool::RunDailyYear(date, days);
        // Solve is the only subcommand left here, because the parser requires one and the others
        // have returned above.
        return StageTool::RunSolve(assets, level, maxDepth, threads);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tileloop-stages: %s\n", e.what());
        return 1;
    }
}
