// Texture resizing: a 512x512 picture to 1024x1024 (bilinear and nearest), on one thread and on the
// machine's processor count, so the gain from splitting the rows shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "framework/utilities/TextureScale.h"

namespace {

Korvo::Texture2D Source() {
    Korvo::Texture2D t(512, 512);
    std::vector<Engine::Color> pixels(512 * 512);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {static_cast<float>(i % 512) / 511.0f, static_cast<float>(i / 512) / 511.0f, 0.5f, 1};
    t.SetPixels(std::move(pixels));
    return t;
}

int Threads(const benchmark::State& state) {
    return state.range(0) == 0 ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                               : static_cast<int>(state.range(0));
}

void BM_Bilinear(benchmark::State& state) {
    const Korvo::Texture2D source = Source();
    for (auto _ : state) {
        Korvo::Texture2D t = source;
        Korvo::TextureScale::Bilinear(t, 1024, 1024, Threads(state));
        benchmark::DoNotOptimize(t.GetPixels().data());
    }
}
BENCHMARK(BM_Bilinear)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);  // 0: the processor count

void BM_Point(benchmark::State& state) {
    const Korvo::Texture2D source = Source();
    for (auto _ : state) {
        Korvo::Texture2D t = source;
        Korvo::TextureScale::Point(t, 1024, 1024, Threads(state));
        benchmark::DoNotOptimize(t.GetPixels().data());
    }
}
BENCHMARK(BM_Point)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
