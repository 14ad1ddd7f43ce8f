// Desktop frame costs: one whole frame during a drag (update and drawing through SDL's software
// renderer at 1080x1920, offscreen on the dummy driver), and process start to the first presented frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HeadlessSdl.h"
#include "app/AppRunner.h"
#include "app/Scenes.h"
#include "game/play/GameplayControl.h"
#include "game/play/PlayScreenLayout.h"
#include "platform/input/Key.h"
#include "platform/log/Log.h"

extern char** environ;

namespace {

std::filesystem::path TempDataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("tileloop-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The game as the benches run it: headless, on its own data folder.
App::Options HeadlessOptions(const std::filesystem::path& dataDir) {
    App::Options options;
    options.headless = true;
    options.dataDir = dataDir.string();
    return options;
}

void BM_DragFrame(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    const auto dataDir = TempDataDir();
    auto sdl = Bench::StartHeadlessSdl(state);
    if (!sdl) return;
    App::Options options = HeadlessOptions(dataDir);
    {
        App::AppRunner runner(options, *sdl);
        runner.Start();
        runner.world().LoadSceneNow(App::kGameScene);  // past the logo, as a player would be
        for (int i = 0; i < 90; ++i) runner.Frame();   // textures and texts loaded, the grid faded in
        Engine::Input& input = runner.world().input();
        // Level 1 from the grid, then wait for both halves of the screen fade.
        constexpr Engine::Vec2 kLevelOneButton{171, 1333};
        input.PointerDown(kLevelOneButton);
        runner.Frame();
        input.PointerUp(kLevelOneButton);
        for (int i = 0; i < 90; ++i) runner.Frame();
        // The first level 1 opens with the tutorial; a tap closes it.
        input.PointerDown({540, 300});
        runner.Frame();
        input.PointerUp({540, 300});
        for (int i = 0; i < 30; ++i) runner.Frame();
        // The board's third row, grabbed at its third tile, where the play screen laid it out (the canvas is
        // the 1080x1920 screen here).
        const auto* screen = runner.world().FindObjectOfType<Game::PlayScreenLayout>();
        if (!screen) state.SkipWithError("no play screen");
        const Game::PlayLayout layout = screen ? screen->layout() : Game::PlayLayout{};
        const Engine::Vec2 centre = layout.board.center();
        const Engine::Vec2 kGrab{centre.x - 0.5f * layout.boardCell, centre.y + 0.5f * layout.boardCell};
        input.PointerDown(kGrab);
        runner.Frame();
        int step = 0;
        constexpr int kWarmUpFrames = 120;
        long allocations = 0, countedFrames = 0;
        double slowestMs = 0;  // of the steady frames: a periodic stall shows here, not in the mean
        std::vector<double> steadyMs;
        steadyMs.reserve(static_cast<std::size_t>(state.max_iterations));
        bool dragged = false;
        for (auto _ : state) {
            // Back and forth along the row, about 2.7 cells each way, wrapping through the ring.
            const float x = kGrab.x + 2.7f * layout.boardCell * std::sin(static_cast<float>(step++) * 0.05f);
            const long before = Bench::AllocationCount();
            const auto started = std::chrono::steady_clock::now();
            input.PointerMove({x, kGrab.y});
            runner.Frame();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
            // The first frames of the drag fill caches (texts, damage lists) once: steady frames come after.
            if (step > kWarmUpFrames) {
                allocations += Bench::AllocationCount() - before;
                ++countedFrames;
                slowestMs = std::max(slowestMs, took.count());
                steadyMs.push_back(took.count());
            }
            dragged =
                dragged || (Game::GameplayControl::instance && Game::GameplayControl::instance->drag().isMoving());
        }
        if (!dragged && state.iterations() > 1) state.SkipWithError("the pointer did not drag a board line");
        // C++ heap allocations of our code per steady frame (SDL's own mallocs are not counted).
        if (countedFrames > 0)
            state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(countedFrames);
        state.counters["slowest_frame_ms"] = slowestMs;
        if (!steadyMs.empty()) {
            const auto at = [&](double share) {
                auto nth =
                    steadyMs.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(steadyMs.size() - 1));
                std::nth_element(steadyMs.begin(), nth, steadyMs.end());
                return *nth;
            };
            state.counters["median_frame_ms"] = at(0.5);
            state.counters["p99_frame_ms"] = at(0.99);
        }
        input.PointerUp(kGrab);
        runner.Frame();
        runner.Finish();
    }
    sdl.reset();
    std::filesystem::remove_all(dataDir);
    Engine::Log::SetConsole(true);
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);
// 1,000 steady drag frames after the warm-up, for the slowest one.
BENCHMARK(BM_DragFrame)->Name("BM_DragFrame/1000_steady_frames")->Iterations(1120)->Unit(benchmark::kMillisecond);

// Level 1 solved by keys, then every frame until the win popup has opened: the slowest of them and when it
// came (frames after the move; the popup opens at about 150).
void BM_WinPopupFrames(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    const auto dataDir = TempDataDir();
    auto sdl = Bench::StartHeadlessSdl(state);
    if (!sdl) return;
    App::Options options = HeadlessOptions(dataDir);
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        App::AppRunner runner(options, *sdl);
        runner.Start();
        runner.world().LoadSceneNow(App::kGameScene);
        for (int i = 0; i < 90; ++i) runner.Frame();
        Engine::Input& input = runner.world().input();
        const auto press = [&](Engine::Key key, bool shift = false) {
            input.KeyDown(key, shift);
            runner.Frame();
        };
        press(Engine::Key::Enter);  // level 1
        for (int i = 0; i < 90; ++i) runner.Frame();
        press(Engine::Key::Escape);  // the how-to picture
        for (int i = 0; i < 30; ++i) runner.Frame();
        press(Engine::Key::Right);  // the cursor, on row 3
        double slowestMs = 0;
        int frame = 0, slowestAt = 0;
        const auto timed = [&](auto&& step) {
            const auto started = std::chrono::steady_clock::now();
            step();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
            if (took.count() > slowestMs) slowestAt = frame;
            slowestMs = std::max(slowestMs, took.count());
            ++frame;
        };
        timed([&] { press(Engine::Key::Left, true); });                // level 1's one step
        for (int i = 0; i < 200; ++i) timed([&] { runner.Frame(); });  // banner, then the popup at 2.5 s
        state.counters["slowest_frame_ms"] = slowestMs;
        state.counters["slowest_at_frame"] = slowestAt;
        runner.Finish();
    }
    sdl.reset();
    std::filesystem::remove_all(dataDir);
    Engine::Log::SetConsole(true);
}
BENCHMARK(BM_WinPopupFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

// The tileloop binary next to the bench folder, or $TILELOOP_BINARY.
std::string TileloopBinary() {
    if (const char* path = std::getenv("TILELOOP_BINARY")) return path;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tileloop").string();
}

// Runs `tileloop --headless --frames 1` and reads the "First frame presented N ms after start" line.
double RunToFirstFrame(const std::string& binary, const std::string& dataDir, bool& ok) {
    int pipeFds[2];
    ok = pipe(pipeFds) == 0;
    if (!ok) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args{binary, "--headless", "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ok = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; ok && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    ok = ok && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string marker = "First frame presented ";
    const auto at = output.find(marker);
    ok = ok && at != std::string::npos;
    return ok ? std::atof(output.c_str() + at + marker.size()) : 0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const std::string binary = TileloopBinary();
    if (!std::filesystem::exists(binary)) {
        state.SkipWithError(("no tileloop binary at " + binary).c_str());
        return;
    }
    const auto dataDir = TempDataDir();
    double insideMs = 0;
    int runs = 0;
    for (auto _ : state) {
        bool ok = false;
        insideMs += RunToFirstFrame(binary, dataDir.string(), ok);
        ++runs;
        if (!ok) {
            state.SkipWithError("tileloop did not present a frame");
            break;
        }
    }
    // Wall time per iteration covers spawn to exit; this counter is start to first present, from inside.
    state.counters["first_present_ms"] = runs ? insideMs / runs : 0;
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
