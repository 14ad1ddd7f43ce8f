// Board hot paths: one frame of a running drag (touch test of 64 tiles, Move, a wrap every frame or
// none), with heap allocations per frame counted, one StartNewGame (stage file read, board built, play
// screen laid out in the frame that follows) and one SaveData (record, digest, store file write).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <filesystem>

#include "game/definitions/GameDefine.h"
#include "game/play/GameplayControl.h"
#include "game/play/PlayArea.h"
#include "game/progress/GameManager.h"
#include "platform/input/Camera.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/world/World.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

std::filesystem::path BenchFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "tileloop-drag-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

// The play area over the shipped level 1, with a row drag in progress.
// The services set holding only `prefs`.
Engine::Services WithPrefs(Engine::PlayerPrefs& prefs) {
    Engine::Services set;
    set.playerPrefs = &prefs;
    return set;
}

struct DragScene {
    Engine::PlayerPrefs prefs{BenchFolder() / "prefs.json"};
    Engine::ServicesScope installed{WithPrefs(prefs)};
    Engine::World world;
    Game::PlayArea area;
    Engine::Vec2 touch;
    float pixelsPerUnit = 0;

    DragScene() {
        Engine::Log::SetConsole(false);
        Game::BuildMainCamera(world);
        Game::GameDefine& definitions = Game::BuildGameDefine(world);
        Engine::Object& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        Engine::Object& screen = world.CreateObject("PlayScreen");
        area = Game::BuildPlayArea(world, screen, canvas);
        area.control->definitions = &definitions;
        Game::GameManager::SelectLevel(1);
        world.Step(kStep);
        world.Step(kStep);
        Engine::Camera* camera = Engine::Camera::main(world);
        pixelsPerUnit = camera->pixelsPerWorldUnit();
        touch = camera->WorldToScreenPoint(area.control->view().TileAt(3, 2)->object().position()).xy();
        world.input().PointerDown(touch);
        world.Step(kStep);
        world.input().PointerMove(touch + Engine::Vec2{0.01f * pixelsPerUnit, 0});
        world.Step(kStep);
    }
    ~DragScene() { Engine::Log::SetConsole(true); }
    void MoveTo(float cells) {
        world.input().PointerMove(touch + Engine::Vec2{cells * pixelsPerUnit, 0});
        world.Step(kStep);
    }
};

void RunDrag(benchmark::State& state, float reach) {
    DragScene scene;
    long allocations = 0;
    long frames = 0;
    bool right = true;
    for (auto _ : state) {
        const long before = Bench::AllocationCount();
        scene.MoveTo(right ? reach : -reach);
        allocations += Bench::AllocationCount() - before;
        ++frames;
        right = !right;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    benchmark::DoNotOptimize(scene.area.control->moveCount());
}

// Back and forth across half a cell: one tile wraps in every frame.
void BM_DragFrameWithWrap(benchmark::State& state) { RunDrag(state, 0.7f); }
// Back and forth within the cell: the line follows the pointer, nothing wraps.
void BM_DragFrameFollow(benchmark::State& state) { RunDrag(state, 0.3f); }

// A new game of the next of the first ten levels, and the frame that lays it out.
void BM_StartNewGame(benchmark::State& state) {
    DragScene scene;
    scene.world.input().PointerUp(scene.touch);
    scene.world.Step(kStep);
    int level = 0;
    for (auto _ : state) {
        Game::GameManager::SelectLevel(1 + level++ % 10);
        scene.area.control->StartNewGame();
        scene.world.Step(kStep);
    }
    if (scene.area.control->moveCount() != 0 || Game::GameManager::gameState != Game::GameState::PLAYING)
        state.SkipWithError("the new game did not start");
}

void BM_SaveData(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    Engine::PlayerPrefs prefs(BenchFolder() / "save.json");
    const Engine::ServicesScope installed(WithPrefs(prefs));
    Game::GameManager::dataSave = Game::DataSaveModule{};
    Game::GameManager::dataSave.levelMax = Game::SafeInt(42);
    for (auto _ : state) Game::GameManager::SaveData();
}

}  // namespace

BENCHMARK(BM_DragFrameWithWrap);
BENCHMARK(BM_DragFrameFollow);
BENCHMARK(BM_StartNewGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveData);
BENCHMARK_MAIN();
