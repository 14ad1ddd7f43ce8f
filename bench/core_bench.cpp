// Engine and bus hot paths: a post to 10 observers, a drain of 1,000 queued actions, one frame
// of 1,000 components and one of 100 repeating delayed calls (with heap allocations per frame counted).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <span>
#include <thread>

#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "platform/log/Log.h"
#include "platform/threads/MainThread.h"
#include "platform/world/World.h"

namespace {

struct Listener {
    int received = 0;
    void OnMessage(const Korvo::Message&) { ++received; }
};

// Ten observers share one message ID, so an iteration times one post together with the ten
// OnMessage calls it leads to.
void BM_PostToTenObservers(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    Korvo::MessageManager bus;
    Listener listeners[10];
    for (auto& l : listeners) bus.AddObserver("Bench.Ping", Korvo::MessageObserver(&l, &Listener::OnMessage));
    const Korvo::Message message{"Bench.Ping", std::nullopt, {}};
    for (auto _ : state) bus.PostNotification(message);
    benchmark::DoNotOptimize(listeners[9].received);
    Engine::Log::SetConsole(true);
}
BENCHMARK(BM_PostToTenObservers);

void BM_DispatcherDrainThousand(benchmark::State& state) {
    Engine::World world;
    Engine::Object& holder = world.CreateObject("dispatcher");
    // Created on another thread, which then counts as the main one, so this thread queues instead of
    // running at once; this thread is made the main one again afterwards.
    Korvo::Dispatcher* dispatcher = nullptr;
    // The join also makes the pointer written by that thread visible here before the loop uses it.
    std::thread([&] { dispatcher = &holder.AddComponent<Korvo::Dispatcher>(); }).join();
    long sum = 0;
    for (auto _ : state) {
        // Queueing is kept out of the timing, so the figure covers Update alone. The actions run
        // inside Update on this thread, which is why sum can be a plain long captured by
        // reference.
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) Korvo::Dispatcher::InvokeAsync([&sum] { ++sum; });
        state.ResumeTiming();
        dispatcher->Update();
    }
    benchmark::DoNotOptimize(sum);
    // An iteration drains 1,000 actions, so the reported rate is per action, not per drain.
    state.SetItemsProcessed(state.iterations() * 1000);
    Engine::MainThread::SetMainThread();
}
BENCHMARK(BM_DispatcherDrainThousand);

class Spinner : public Engine::Component {
  public:
    void Update() override {
        // A deltaTime of 1/60 adds 1.5 to the angle.
        angle += world().clock().deltaTime() * 90.0f;
        object().localRotationZ = angle;
    }
    float angle = 0;
};

void BM_FrameOfThousandComponents(benchmark::State& state) {
    Engine::World world;
    Engine::Object& root = world.CreateObject("root");
    for (int i = 0; i < 1000; ++i) world.CreateObject("spinner", &root).AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);  // starts and buffer growth out of the way
    // The counter is global to the program, so the baseline is read after the warm-up and the
    // allocations of the setup drop out of the difference.
    const long before = Bench::AllocationCount();
    for (auto _ : state) world.Step(1.0f / 60);
    // An average over the timed frames: 2,000 allocations in 1,000 frames show as 2.
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before) /
                                                            static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameOfThousandComponents);

class Ticker : public Engine::Component {
  public:
    void Tick() { ++ticks; }
    std::span<const Engine::NamedMethod> InvokableMethods() const override;
    int ticks = 0;
};

std::span<const Engine::NamedMethod> Ticker::InvokableMethods() const {
    // The returned span does not own its elements, so the table has to be static: an ordinary
    // local array would be gone when the caller reads it. The text must match the name given to
    // InvokeRepeating below.
    static constexpr Engine::NamedMethod kMethods[] = {Engine::Method<&Ticker::Tick>("Tick")};
    return kMethods;
}

void BM_FrameOfHundredRepeatingCalls(benchmark::State& state) {
    Engine::World world;
    // The period equals the step of the frames below, so about one call per ticker falls due each
    // frame, some 100 in all.
    for (int i = 0; i < 100; ++i)
        world.CreateObject("ticker").AddComponent<Ticker>().InvokeRepeating("Tick", 0.0f, 1.0f / 60);
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
    const long before = Bench::AllocationCount();
    for (auto _ : state) world.Step(1.0f / 60);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before) /
                                                            static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameOfHundredRepeatingCalls);

}  // namespace

BENCHMARK_MAIN();
