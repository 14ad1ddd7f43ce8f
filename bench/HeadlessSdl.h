// The SDL driver on its dummy video and audio drivers, for benchmarks that run the real frame loop.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/sdl/SdlApp.h"

namespace Bench {

// nullptr (the benchmark skipped with the reason) when the driver cannot start.
inline std::unique_ptr<Engine::Sdl::SdlApp> StartHeadlessSdl(benchmark::State& state) {
    Engine::Sdl::SdlOptions options;
    options.headless = true;
    auto sdl = Engine::Sdl::SdlApp::Create(options);
    if (!sdl) state.SkipWithError("SDL driver could not start");
    return sdl;
}

}  // namespace Bench
