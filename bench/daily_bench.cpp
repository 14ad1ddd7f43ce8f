// Daily stage figures: a year of daily stages generated and proven on one core (median and worst), and
// the game's frames while the day's stage is being built on a worker (the worst frame).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessSdl.h"
#include "app/AppRunner.h"
#include "app/Scenes.h"
#include "game/daily/GeneratedStages.h"
#include "game/model/RandomStages.h"
#include "platform/log/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// 365 consecutive days from 2027-01-01, each built and proven on this thread.
void BM_DailyStageYear(benchmark::State& state) {
    std::vector<double> seconds;
    for (auto _ : state) {
        seconds.clear();
        for (int day = 0; day < 365; ++day) {
            const auto start = Clock::now();
            const Game::GeneratedStage stage = Game::BuildDailyStage(Game::AddDays(Game::CivilDate{2027, 1, 1}, day));
            seconds.push_back(SecondsSince(start));
            if (!stage.shortestProven) state.SkipWithError("a daily stage was not proven shortest");
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_s"] = seconds[seconds.size() / 2];
    state.counters["worst_s"] = seconds.back();
}
BENCHMARK(BM_DailyStageYear)->Iterations(1)->Unit(benchmark::kSecond);

// The game scene on SDL's dummy driver with the worst day of 2027 (2027-07-04, a Sunday, 7 shifts) built
// on a worker (argument 1: every frame from the search's start until the stage is ready is timed), or
// already in the store (argument 0: frames over half a second from the same point, no search), so the
// two worst frames compare the frame loop with and without the search beside it.
constexpr double kStoredWindowSeconds = 0.5;
void BM_FramesWhileTheDayIsBuilt(benchmark::State& state) {
    const bool search = state.range(0) == 1;
    Engine::Log::SetConsole(false);
    setenv("TILELOOP_DATE", "2027-07-04", 1);
    const auto dataDir = std::filesystem::temp_directory_path() / ("tileloop-daily-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    auto sdl = Bench::StartHeadlessSdl(state);
    if (!sdl) return;
    std::vector<double> frames;
    double buildSeconds = 0;
    // The stored case runs once unmeasured to store the day.
    for (int run = search ? 1 : 0; run < 2; ++run) {
        if (search) std::filesystem::remove_all(dataDir);  // nothing stored: the day is searched again
        std::filesystem::create_directories(dataDir);
        App::Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        App::AppRunner runner(options, *sdl);
        runner.Start();
        // Through the logo scene, whose first object is the dispatcher that hands worker results back.
        while (!Game::GeneratedStages::instance) runner.Frame();
        const Game::GeneratedStages& stages = *Game::GeneratedStages::instance;
        // To the end of the search's delay: the search starts, or the stored stage is taken.
        while (!stages.dailyBuilding() && !stages.dailyReady()) runner.Frame();
        frames.clear();
        const auto start = Clock::now();
        while (SecondsSince(start) < (search ? 30 : kStoredWindowSeconds) && !(search && stages.dailyReady())) {
            const auto frame = Clock::now();
            runner.Frame();
            frames.push_back(SecondsSince(frame) * 1000);
        }
        if (search) buildSeconds = SecondsSince(start);
        runner.Finish();
    }
    for (auto _ : state) {
    }
    if (!search) buildSeconds = 0;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const auto worst = std::max_element(frames.begin(), frames.end());
    state.counters["ready_s"] = buildSeconds;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["worst_frame_ms"] = *worst;
    state.counters["worst_frame_index"] = static_cast<double>(worst - frames.begin());
    state.counters["next_worst_frame_ms"] = sorted.size() > 1 ? sorted[sorted.size() - 2] : 0;
    state.counters["p99_frame_ms"] = sorted[sorted.size() * 99 / 100];
    sdl.reset();
    std::filesystem::remove_all(dataDir);
    unsetenv("TILELOOP_DATE");
    Engine::Log::SetConsole(true);
}
BENCHMARK(BM_FramesWhileTheDayIsBuilt)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
