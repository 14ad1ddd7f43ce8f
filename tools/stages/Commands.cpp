// generate, validate and solve: files in and out, checks, and the printed report.
#include "Commands.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Generator.h"
#include "Parallel.h"
#include "Solver.h"
#include "StageFiles.h"
#include "game/model/BoardModel.h"

namespace StageTool {
namespace {

std::string StepsText(const std::vector<Game::HintStepModule>& steps) {
    std::string text;
    for (const Game::HintStepModule& step : steps) {
        const std::optional<Game::ShiftDirection> direction = Game::ParseDirection(step.direction);
        const bool isRow = direction && Game::IsRowDirection(*direction);
        text += (text.empty() ? "" : ", ") + std::string(isRow ? "row " : "column ") +
                std::to_string(isRow ? step.row : step.column) + " " + step.direction + " " +
                std::to_string(step.positions);
    }
    return text.empty() ? "(none)" : text;
}

// Problems with the stored steps of one parsed stage; empty when they solve it.
std::optional<std::string> CheckSteps(const Game::StageModule& stage) {
    std::optional<Game::BoardModel> board = Game::BoardModel::StartOf(stage);
    const std::optional<Game::BoardModel> target = Game::BoardModel::TargetOf(stage);
    if (!board || !target) return "the layouts do not fit the palette";
    if (*board == *target) return "the start already shows the solution";
    if (stage.steps.empty()) return "there are no steps";
    for (std::size_t i = 0; i < stage.steps.size(); ++i) {
        const Game::HintStepModule& step = stage.steps[i];
        if (step.positions < 1 || step.positions >= Game::kStageSize) {
            return "step " + std::to_string(i + 1) + " moves its line by " + std::to_string(step.positions) +
                   " cells, expected 1.." + std::to_string(Game::kStageSize - 1);
        }
        if (!board->Apply(step)) return "step " + std::to_string(i + 1) + " is not a line shift";
    }
    if (*board != *target) return "the steps do not reach the solution (" + StepsText(stage.steps) + ")";
    return std::nullopt;
}

// Colour ids recoded to 0..7 in order of first use, so distinct colours stay distinct when packed.
std::optional<Game::PackedBoard> PackByColor(const Game::BoardModel& board, std::vector<std::int32_t>& codes) {
    Game::BoardModel coded;
    for (int k = 0; k < Game::kStageCells; ++k) {
        const std::int32_t id = board.Cells()[k];
        auto it = std::find(codes.begin(), codes.end(), id);
        if (it == codes.end()) it = codes.insert(codes.end(), id);
        coded.Set(k % Game::kStageSize, k / Game::kStageSize, static_cast<std::int32_t>(it - codes.begin()));
    }
    return coded.Pack();
}

std::string Millions(double n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fM", n / 1e6);
    return text;
}

struct SolveLine {
    std::string text;
    bool failed = false;
    std::uint64_t states = 0;
    double seconds = 0;
};

SolveLine SolveOne(const LoadedStage& loaded, int maxDepth, bool showPath) {
    SolveLine line;
    const std::string level = "level " + std::to_string(loaded.level) + ": ";
    const std::optional<Game::BoardModel> start = Game::BoardModel::StartOf(loaded.stage);
    const std::optional<Game::BoardModel> target = Game::BoardModel::TargetOf(loaded.stage);
    std::vector<std::int32_t> codes;
    const std::optional<Game::PackedBoard> packedStart = start ? PackByColor(*start, codes) : std::nullopt;
    const std::optional<Game::PackedBoard> packedTarget = target ? PackByColor(*target, codes) : std::nullopt;
    if (!packedStart || !packedTarget) {
        line.text = level + "cannot be searched (more than 8 colours or layouts outside the palette)";
        line.failed = true;
        return line;
    }
    const int stored = static_cast<int>(loaded.stage.steps.size());
    // Searching to the stored length is enough to prove it shortest.
    const SolveResult result = SolveShortest(*packedStart, *packedTarget, std::min(maxDepth, stored));
    line.states = result.statesGenerated;
    line.seconds = result.seconds;
    char speed[128];
    std::snprintf(speed, sizeof speed, "; %s states in %.2f s (%s states/s)",
                  Millions(static_cast<double>(result.statesGenerated)).c_str(), result.seconds,
                  Millions(result.StatesPerSecond()).c_str());
    line.text = level + "stored " + std::to_string(stored) + " shifts, ";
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

}  // namespace

int RunGenerate(std::uint64_t seed, int count, const std::filesystem::path& out, int threads) {
    const std::vector<GeneratedStage> stages = GenerateStages(seed, count, threads);
    int failures = 0;
    for (const GeneratedStage& generated : stages) {
        if (!generated.error.empty()) {
            std::fprintf(stderr, "%s\n", generated.error.c_str());
            ++failures;
        }
    }
    if (failures) return 1;
    std::error_code error;
    std::filesystem::create_directories(out / "data", error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", (out / "data").string().c_str(), error.message().c_str());
        return 1;
    }
    for (const GeneratedStage& generated : stages) {
        const std::filesystem::path file = out / "data" / ("stage" + std::to_string(generated.level) + ".json");
        if (!WriteTextFile(file, StageFileText(generated.stage))) {
            std::fprintf(stderr, "%s: cannot be written\n", file.string().c_str());
            return 1;
        }
        const std::string proof =
            generated.shortestProven ? " (shortest)" : " (none within " + std::to_string(kProofDepth) + ")";
        std::printf("level %3d: %2zu shifts%s, %d colours, %s (%d scrambles tried)\n", generated.level,
                    generated.stage.steps.size(), proof.c_str(), static_cast<int>(generated.stage.colors.size()),
                    generated.pictureName.c_str(), generated.attempts);
    }
    if (!WriteTextFile(out / "stageInfo.json", IndexFileText(count))) {
        std::fprintf(stderr, "%s: cannot be written\n", (out / "stageInfo.json").string().c_str());
        return 1;
    }
    std::printf("wrote %d stages to %s\n", count, out.string().c_str());
    return 0;
}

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

int RunSolve(const std::filesystem::path& assets, int level, int maxDepth, int threads) {
    const LoadedStages loaded = LoadStages(assets);
    for (const std::string& error : loaded.errors) std::fprintf(stderr, "%s\n", error.c_str());
    std::vector<const LoadedStage*> chosen;
    for (const LoadedStage& stage : loaded.stages) {
        if (level == 0 || stage.level == level) chosen.push_back(&stage);
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "no stage to solve\n");
        return 1;
    }
    std::vector<SolveLine> lines(chosen.size());
    ParallelFor(static_cast<int>(chosen.size()), threads,
                [&](int i) { lines[i] = SolveOne(*chosen[i], maxDepth, level != 0); });
    int failed = 0;
    std::uint64_t states = 0;
    double seconds = 0;
    for (const SolveLine& line : lines) {
        std::printf("%s\n", line.text.c_str());
        failed += line.failed;
        states += line.states;
        seconds += line.seconds;
    }
    std::printf("%zu stages, %d not shortest; %s states in %.1f s of search (%s states/s)\n", lines.size(), failed,
                Millions(static_cast<double>(states)).c_str(), seconds,
                Millions(seconds > 0 ? static_cast<double>(states) / seconds : 0).c_str());
    return failed || !loaded.errors.empty() ? 1 : 0;
}

}  // namespace StageTool
