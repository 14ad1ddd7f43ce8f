// generate, validate and solve: files in and out, checks, and the printed report.
#include "Commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "StageFiles.h"
#include "game/model/BoardModel.h"
#include "game/model/ParallelFor.h"
#include "game/model/RandomStages.h"
#include "game/model/Solver.h"
#include "game/model/StageGenerator.h"
#include "game/model/StageProof.h"
#include "game/model/StageWriter.h"

namespace StageTool {
namespace {

using Game::CheckSteps;
using Game::PackByColor;
using Game::SolveResult;
using Game::StepsText;

// Two decimals of a million: 2500000 gives "2.50M", and 4000 gives "0.00M".
std::string Millions(double n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fM", n / 1e6);
    return text;
}

// One stage's outcome, filled by a worker thread and printed later by RunSolve, so that output
// keeps stage order. The counts stay 0 for a stage that was not searched.
struct SolveLine {
    std::string text;
    bool failed = false;
    std::uint64_t states = 0;
    double seconds = 0;
};

// Packs the stage's start and target boards, searches for the shortest path between them and
// compares its length with the stored steps. It prints nothing itself, since RunSolve calls it
// from several threads at once.
SolveLine SolveOne(const LoadedStage& loaded, int maxDepth, bool showPath) {
    SolveLine line;
    const std::string level = "level " + std::to_string(loaded.level) + ": ";
    const std::optional<Game::BoardModel> start = Game::BoardModel::StartOf(loaded.stage);
    const std::optional<Game::BoardModel> target = Game::BoardModel::TargetOf(loaded.stage);
    // Both boards are packed through this one vector, the start first.
    std::vector<std::int32_t> codes;
    const std::optional<Game::PackedBoard> packedStart = start ? PackByColor(*start, codes) : std::nullopt;
    const std::optional<Game::PackedBoard> packedTarget = target ? PackByColor(*target, codes) : std::nullopt;
    // An empty optional here comes either from a layout that gave no board or from a board that
    // could not be packed. Both must be ruled out before the dereferences below.
    if (!packedStart || !packedTarget) {
        line.text = level + "cannot be searched (more than 8 colours or layouts outside the palette)";
        line.failed = true;
        return line;
    }
    const int stored = static_cast<int>(loaded.stage.steps.size());
    // Searching to the stored length is enough to prove it shortest.
    const SolveResult result = Game::SolveShortest(*packedStart, *packedTarget, std::min(maxDepth, stored));
    line.states = result.statesGenerated;
    line.seconds = result.seconds;
    char speed[128];
    std::snprintf(speed, sizeof speed, "; %s states in %.2f s (%s states/s)",
                  Millions(static_cast<double>(result.statesGenerated)).c_str(), result.seconds,
                  Millions(result.StatesPerSecond()).c_str());
    line.text = level + "stored " + std::to_string(stored) + " shifts, ";
    // With 6 stored steps, a path of 5 fails the stage and a path of 6 proves it shortest. With 9
    // stored and maxDepth 6 the search stops at 6; finding no path there is reported with the
    // depth reached and is not a failure.
    if (result.path && static_cast<int>(result.path->size()) < stored) {
        line.failed = true;
        line.text += "but " + std::to_string(result.path->size()) + " are enough";
    } else if (result.path) {
        line.text += "proven shortest";
    } else {
        line.text += "none shorter within " + std::to_string(result.searchedDepth) + " shifts";
    }
    line.text += speed;
    if (showPath && result.path) {
        std::vector<Game::HintStepModule> steps;
        for (const Game::LineShift& shift : *result.path) steps.push_back(Game::ToHintStep(shift));
        line.text += "\n  shortest: " + StepsText(steps);
    }
    return line;
}

// Shared end of the daily and endless commands. Only the stage text goes to stdout, so it can be
// redirected into a file; errors go to stderr with exit code 1.
int PrintGenerated(const Game::GeneratedStage& generated) {
    if (!generated.error.empty()) {
        std::fprintf(stderr, "%s\n", generated.error.c_str());
        return 1;
    }
    std::fputs(Game::StageFileText(generated.stage).c_str(), stdout);
    return 0;
}

}  // namespace

int RunDaily(const std::string& date) {
    const std::optional<Game::CivilDate> day = Game::ParseDate(date);
    if (!day) {
        std::fprintf(stderr, "%s: not a date (YYYY-MM-DD)\n", date.c_str());
        return 1;
    }
    return PrintGenerated(Game::BuildDailyStage(*day));
}

// The difficulty is parsed before anything is built, so an unknown word costs no generation time
// and leaves stdout empty.
int RunEndless(std::uint64_t seed, const std::string& difficulty) {
    const std::optional<Game::Difficulty> level = Game::ParseDifficulty(difficulty);
    if (!level) {
        std::fprintf(stderr, "%s: not a difficulty (easy, medium, hard)\n", difficulty.c_str());
        return 1;
    }
    return PrintGenerated(Game::BuildEndlessStage(seed, *level));
}

// Builds the days one after another, so each time is that of a single build with no other build
// beside it. `days` must be at least 1: the median and the maximum below read an element of
// `seconds`. One failed day does not stop the run, but makes the exit code 1.
int RunDailyYear(const std::string& from, int days) {
    const std::optional<Game::CivilDate> first = Game::ParseDate(from);
    if (!first) {
        std::fprintf(stderr, "%s: not a date (YYYY-MM-DD)\n", from.c_str());
        return 1;
    }
    // Indexed by the keys of `lengths`, which come from Game::Weekday, so 0 has to stand for
    // Monday.
    static constexpr const char* kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                "Friday", "Saturday", "Sunday"};
    std::vector<double> seconds;
    std::map<int, std::map<int, int>> lengths;  // weekday -> shortest length -> days
    int failed = 0;
    for (int i = 0; i < days; ++i) {
        const Game::CivilDate date = Game::AddDays(*first, i);
        const auto began = std::chrono::steady_clock::now();
        const Game::GeneratedStage generated = Game::BuildDailyStage(date);
        // The time is stored before the result is checked, so failed days count too and seconds[i]
        // is the time of day i.
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        // A stage that was built but not proven shortest also counts as failed, because the table
        // below lists shortest lengths only.
        if (!generated.error.empty() || !generated.shortestProven) {
            std::fprintf(stderr, "%s: %s\n", Game::DateText(date).c_str(),
                         generated.error.empty() ? "not proven shortest" : generated.error.c_str());
            ++failed;
            continue;
        }
        // Both map levels create missing entries at 0, so the first day with a given weekday and
        // length needs no special case.
        ++lengths[Game::Weekday(date)][static_cast<int>(generated.stage.steps.size())];
    }
    // Sorting a copy leaves `seconds` in day order, which the search for the worst day's date
    // relies on.
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    // The iterator's distance from the beginning is the day offset: a worst time at index 40 names
    // the date 40 days after the first. The median is the element at size / 2, so 365 days use
    // index 182, and an even count such as 4 uses index 2, the upper of the two middle values.
    const auto worst = std::max_element(seconds.begin(), seconds.end());
    std::printf("%d daily stages from %s on one thread: median %.3f s, worst %.3f s (%s), total %.1f s\n", days,
                from.c_str(), sorted[sorted.size() / 2], *worst,
                Game::DateText(Game::AddDays(*first, worst - seconds.begin())).c_str(),
                std::accumulate(seconds.begin(), seconds.end(), 0.0));
    std::printf("| weekday | shortest solution (shifts: days) |\n|---|---|\n");
    // Maps iterate in key order, so weekdays and lengths come out ascending. A weekday with 10
    // days of length 5 and 42 of length 6 gives the row "5: 10, 6: 42".
    for (const auto& [weekday, counts] : lengths) {
        std::string row;
        for (const auto& [length, count] : counts) {
            row += (row.empty() ? "" : ", ") + std::to_string(length) + ": " + std::to_string(count);
        }
        std::printf("| %s | %s |\n", kWeekdays[weekday], row.c_str());
    }
    return failed ? 1 : 0;
}

// Works in three steps: generate every stage in memory, write the stage files, then write the
// index.
int RunGenerate(std::uint64_t seed, int count, const std::filesystem::path& out, int threads) {
    const std::vector<Game::GeneratedStage> stages = Game::GenerateStages(seed, count, threads);
    int failures = 0;
    for (const Game::GeneratedStage& generated : stages) {
        if (!generated.error.empty()) {
            std::fprintf(stderr, "%s\n", generated.error.c_str());
            ++failures;
        }
    }
    // All failures are printed before giving up, and nothing has been written to disk by then.
    if (failures) return 1;
    std::error_code error;
    // Creates `out` as well when it is missing; folders that already exist are no error.
    std::filesystem::create_directories(out / "data", error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", (out / "data").string().c_str(), error.message().c_str());
        return 1;
    }
    for (const Game::GeneratedStage& generated : stages) {
        // These names must match the ones IndexFileText writes for the same levels, or LoadStages
        // will not find the files.
        const std::filesystem::path file = out / "data" / ("stage" + std::to_string(generated.level) + ".json");
        if (!WriteTextFile(file, Game::StageFileText(generated.stage))) {
            std::fprintf(stderr, "%s: cannot be written\n", file.string().c_str());
            return 1;
        }
        const std::string proof =
            generated.shortestProven ? " (shortest)" : " (none within " + std::to_string(Game::kProofDepth) + ")";
        std::printf("level %3d: %2zu shifts%s, %d colours, %s (%d scrambles tried)\n", generated.level,
                    generated.stage.steps.size(), proof.c_str(), static_cast<int>(generated.stage.colors.size()),
                    generated.pictureName.c_str(), generated.attempts);
    }
    // The index comes last, so a run that fails on a stage file does not write an index naming
    // files it never wrote.
    if (!WriteTextFile(out / "stageInfo.json", IndexFileText(count))) {
        std::fprintf(stderr, "%s: cannot be written\n", (out / "stageInfo.json").string().c_str());
        return 1;
    }
    std::printf("wrote %d stages to %s\n", count, out.string().c_str());
    return 0;
}

// Collects the loading problems and the step problems into one list, so a single run reports them
// together. A stage that failed to load is not in `loaded.stages` and so gets no second message
// from CheckSteps.
int RunValidate(const std::filesystem::path& assets) {
    const LoadedStages loaded = LoadStages(assets);
    std::vector<std::string> errors = loaded.errors;
    for (const LoadedStage& stage : loaded.stages) {
        if (const std::optional<std::string> problem = CheckSteps(stage.stage)) {
            errors.push_back("level " + std::to_string(stage.level) + " (" + stage.file.string() + "): " + *problem);
        }
    }
    for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "%zu problem(s) in %s\n", errors.size(), assets.string().c_str());
        return 1;
    }
    std::printf("%zu stages in %s: every index entry parses and its steps reach its solution\n", loaded.stages.size(),
                assets.string().c_str());
    return 0;
}

// Loads the stages, searches the chosen ones in parallel, then prints the lines and totals from
// this thread. Stages that fail to load do not stop the others from being solved, but they still
// make the exit code 1.
int RunSolve(const std::filesystem::path& assets, int level, int maxDepth, int threads) {
    const LoadedStages loaded = LoadStages(assets);
    for (const std::string& error : loaded.errors) std::fprintf(stderr, "%s\n", error.c_str());
    // Pointers into `loaded.stages`, valid because `loaded` is const and outlives the search.
    std::vector<const LoadedStage*> chosen;
    for (const LoadedStage& stage : loaded.stages) {
        if (level == 0 || stage.level == level) chosen.push_back(&stage);
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "no stage to solve\n");
        return 1;
    }
    // Sized before the threads start, so each index writes its own element and the vector never
    // reallocates; no lock is needed. A single chosen level also prints its path.
    std::vector<SolveLine> lines(chosen.size());
    Game::ParallelFor(static_cast<int>(chosen.size()), threads,
                      [&](int i) { lines[i] = SolveOne(*chosen[i], maxDepth, level != 0); });
    int failed = 0;
    std::uint64_t states = 0;
    double seconds = 0;
    for (const SolveLine& line : lines) {
        std::printf("%s\n", line.text.c_str());
        // Adds 1 for a failed line. Stages that could not be searched are counted here too.
        failed += line.failed;
        states += line.states;
        // Sums the search times of the stages, so with several threads the total can exceed the
        // time that passed; the printed rate is states per second of search.
        seconds += line.seconds;
    }
    std::printf("%zu stages, %d not shortest; %s states in %.1f s of search (%s states/s)\n", lines.size(), failed,
                Millions(static_cast<double>(states)).c_str(), seconds,
                Millions(seconds > 0 ? static_cast<double>(states) / seconds : 0).c_str());
    return failed || !loaded.errors.empty() ? 1 : 0;
}

}  // namespace StageTool
