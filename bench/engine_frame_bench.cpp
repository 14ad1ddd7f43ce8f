// Engine frame costs without SDL: draw-list building, UI hit tests and tile point queries over a
// board-sized scene, with a count of heap allocations per steady frame (the goal is zero).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <string>

#include "platform/input/BoxCollider2D.h"
#include "platform/input/Camera.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Physics2D.h"
#include "platform/ui/RecordingRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RenderSystem.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace {

using Engine::Object;
using Engine::Vec2;

// An 8x8 board of tiles with hit areas, a target picture, and a play screen of buttons and labels.
void BuildScene(Engine::World& world) {
    // Both benchmarks use the result of Camera::main(world) without a null check, so the scene has
    // to provide a main camera.
    Object& cam = world.CreateObject("Main Camera");
    cam.tag = Engine::Camera::kMainCameraTag;
    cam.localPosition = {0, 0, -10};
    cam.AddComponent<Engine::Camera>();
    Object& board = world.CreateObject("board");
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            Object& tile = world.CreateObject("Block_" + std::to_string(c) + "_" + std::to_string(r), &board);
            // Centres the 8x8 board on its parent with tiles one unit apart: column 0 lies at x =
            // -3.5 and column 7 at 3.5, while row 0 lies at y = 3.5 and row 7 at -3.5.
            tile.localPosition = {c - 3.5f, 3.5f - r, 0};
            // Eight sprite names repeat along the diagonals, so direct neighbours differ: column 0
            // row 1 and column 1 row 0 both use tile_1, column 0 row 0 uses tile_0.
            tile.AddComponent<Engine::SpriteRenderer>(
                Engine::Sprite::Create("tile_" + std::to_string((c + r) % 8), {128, 128}));
            // The hit area gives the OverlapPoint queries 64 candidates; the cells below have none
            // and add only to the drawing.
            tile.AddComponent<Engine::BoxCollider2D>();
        }
    // The cells of the target picture get no position of their own, so they all stay at the
    // default one. They add 36 sprites to the draw list, not a real layout.
    for (int i = 0; i < 36; ++i) {
        Object& cell = world.CreateObject("Cell_" + std::to_string(i));
        cell.localScale = {0.3f, 0.3f, 1};
        cell.AddComponent<Engine::SpriteRenderer>(Engine::Sprite::Create("tile_" + std::to_string(i % 8), {128, 128}));
    }
    world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    Object& screen = world.CreateObject("GW_PLAY", &canvas);
    screen.AddComponent<Engine::RectTransform>().StretchToParent();
    screen.AddComponent<Engine::CanvasGroup>();
    for (int i = 0; i < 6; ++i) {
        Object& b = world.CreateObject("button_" + std::to_string(i), &screen);
        // The buttons are 150 wide and 170 apart, which leaves a gap of 20; their x offsets run
        // from 60 to 910.
        b.AddComponent<Engine::RectTransform>().Place({0, 0}, {60.0f + 170 * i, 80}, {150, 150});
        b.AddComponent<Engine::Image>(Engine::Sprite::Create("button_round", {150, 150}));
        b.AddComponent<Engine::Button>().onClick.AddListener([] {});
        Object& label = world.CreateObject("label", &b);
        label.AddComponent<Engine::RectTransform>().StretchToParent();
        label.AddComponent<Engine::Text>("Stage " + std::to_string(i + 1) + " of the collection", 36);
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    Engine::World world;
    BuildScene(world);
    Engine::RenderSystem renderSystem;
    Engine::RecordingRenderer renderer;
    Engine::Camera* camera = Engine::Camera::main(world);
    // The pointer goes down once and is not released, so the timed frames see a held pointer that
    // moves.
    world.input().PointerDown({540, 960});
    for (int i = 0; i < 10; ++i) {  // starts run, buffers reach their steady size
        world.Step(1.0f / 60);
        renderSystem.Render(world, renderer);
    }
    long frames = 0;
    // Read after the ten warm-up frames, so that one-time allocations do not count against the
    // steady frames.
    const long before = Bench::AllocationCount();
    for (auto _ : state) {
        // Moves x through 540 to 546 and back to 540, so the pointer position changes from one
        // timed frame to the next while staying in a small area.
        world.input().PointerMove({540.0f + static_cast<float>(frames % 7), 960});
        world.Step(1.0f / 60);
        const Vec2 touch = world.input().mousePosition();
        benchmark::DoNotOptimize(Engine::EventSystem::IsPointerOverUI(world));
        // The touch is in screen pixels and the colliders are in world units, hence the
        // conversion; the query is flat, so z is dropped.
        benchmark::DoNotOptimize(Engine::Physics2D::OverlapPoint(world, camera->ScreenToWorldPoint(touch).xy()));
        renderSystem.Render(world, renderer);
        ++frames;
    }
    // Taken before the counters below are written, since adding an entry to state.counters can
    // itself allocate.
    const long allocations = Bench::AllocationCount() - before;
    state.counters["items"] = static_cast<double>(renderer.items().size());
    // With no timed frame the counter is 0 instead of a division by zero.
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    Engine::Log::SetConsole(true);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Only the render, hit-test and UI query paths this layer owns (no component updates).
void BM_DrawAndHitTest(benchmark::State& state) {
    // The console setting outlives this function, so it is switched back on at the end for
    // whatever runs next.
    Engine::Log::SetConsole(false);
    Engine::World world;
    BuildScene(world);
    // The only step of this benchmark: it lets the components start before drawing, and the loop
    // then works on a world that no longer updates.
    world.Step(1.0f / 60);
    Engine::RenderSystem renderSystem;
    Engine::RecordingRenderer renderer;
    Engine::Camera* camera = Engine::Camera::main(world);
    // Two untimed renders let the draw buffers grow before the allocation baseline is read.
    renderSystem.Render(world, renderer);
    renderSystem.Render(world, renderer);
    long frames = 0;
    const long before = Bench::AllocationCount();
    for (auto _ : state) {
        // Sweeps x from 540 to 839, then starts again, so the queries do not repeat a single
        // point. The position goes straight to the queries and bypasses the world's input.
        const Vec2 touch{540.0f + static_cast<float>(frames % 300), 960};
        benchmark::DoNotOptimize(Engine::EventSystem::RaycastUI(world, touch));
        benchmark::DoNotOptimize(Engine::Physics2D::OverlapPoint(world, camera->ScreenToWorldPoint(touch).xy()));
        renderSystem.Render(world, renderer);
        ++frames;
    }
    const long allocations = Bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    Engine::Log::SetConsole(true);
}
BENCHMARK(BM_DrawAndHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
