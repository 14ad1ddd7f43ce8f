// The score server's replay of a posted solve (stage lookup, replay, judgement), per post: what
// verification adds to an add_score beside the store's write.
#include <benchmark/benchmark.h>

#include "SolveCheck.h"
#include "StageFiles.h"
#include "game/model/ShiftText.h"
#include "game/model/StageIds.h"

namespace {

std::string ShiftsOf(const std::vector<Game::HintStepModule>& steps) {
    std::vector<Game::LineShift> shifts;
    for (const Game::HintStepModule& step : steps) shifts.push_back(*Game::FromHintStep(step));
    return Game::FormatShifts(shifts);
}

void BM_JudgeShippedSolve(benchmark::State& state) {
    std::string error;
    std::vector<std::string> problems;
    const auto check = Scores::SolveCheck::Open(TILELOOP_SOURCE_ASSETS, {}, error, problems);
    const StageTool::LoadedStages stages = StageTool::LoadStages(TILELOOP_SOURCE_ASSETS);
    const StageTool::LoadedStage& stage = stages.stages.back();  // the longest solutions are at the end
    const std::string shifts = ShiftsOf(stage.stage.steps);
    for (auto _ : state)
        benchmark::DoNotOptimize(check->Judge(stage.level, shifts, 1000, 3, Game::CivilDate{2027, 1, 4}));
    state.SetLabel(std::to_string(stage.stage.steps.size()) + " shifts");
}
BENCHMARK(BM_JudgeShippedSolve);

// The day's stage once built: a cache hit, as every post of the day but the first.
void BM_JudgeDailySolveCached(benchmark::State& state) {
    std::string error;
    std::vector<std::string> problems;
    const auto check = Scores::SolveCheck::Open(TILELOOP_SOURCE_ASSETS, {}, error, problems);
    const std::int32_t level = Game::DateLevelId(Game::CivilDate{2027, 1, 10});  // a Sunday: the longest
    const std::string shifts = Game::FormatShifts(check->Stage(level)->solution);
    for (auto _ : state) benchmark::DoNotOptimize(check->Judge(level, shifts, 1000, 3, Game::CivilDate{2027, 1, 10}));
}
BENCHMARK(BM_JudgeDailySolveCached);

}  // namespace

BENCHMARK_MAIN();
