// Preference files of 10k and 100k keys: parsing the file form, writing it, and a whole store load from disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

Engine::PrefsStore::Values ManyKeys(int count) {
    Engine::PrefsStore::Values values;
    for (int i = 0; i < count; ++i) {
        // 7919 is prime and divides neither 10,000 nor 100,000, so each key from 0 to count - 1
        // comes up exactly once: for 10,000 the order starts 0, 7919, 5838. A count that is a
        // multiple of 7919 would repeat keys. The product must also fit an int, which holds for
        // counts up to 271,182.
        const std::string key = "key_" + std::to_string(i * 7919 % count);  // not in sorted order
        // Mixes the three value types evenly: i = 3 stores the int 3, i = 4 the text "value 4" and
        // i = 5 the float 0.625.
        if (i % 3 == 0)
            values.emplace(key, i);
        else if (i % 3 == 1)
            values.emplace(key, std::string("value ") + std::to_string(i));
        else
            values.emplace(key, static_cast<float>(i) / 8);
    }
    return values;
}

void BM_PrefsParse(benchmark::State& state) {
    // Built before the loop, so only the parsing is timed.
    const std::string text = Engine::PrefsStore::ValuesToJsonText(ManyKeys(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto values = Engine::PrefsStore::ValuesFromJsonText(text, nullptr);
        benchmark::DoNotOptimize(values);
    }
    // Counts keys, so the rates of the two sizes can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrefsParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PrefsWrite(benchmark::State& state) {
    const Engine::PrefsStore::Values values = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = Engine::PrefsStore::ValuesToJsonText(values);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrefsWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlayerPrefsLoad(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tileloop-prefs-bench-" + std::to_string(::getpid()) + ".json");
    Engine::AtomicFile::Write(file, Engine::PrefsStore::ValuesToJsonText(ManyKeys(static_cast<int>(state.range(0)))));
    for (auto _ : state) {
        // A new store object per iteration, so none reuses the keys of an earlier one; its
        // destruction is timed as well.
        Engine::PlayerPrefs prefs(file);
        benchmark::DoNotOptimize(prefs.HasKey("key_1"));
    }
    std::filesystem::remove(file);
    // Removing a path that does not exist is not an error, so this also works when there is no
    // backup.
    std::filesystem::remove(Engine::AtomicFile::BackupPath(file));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Log::SetConsole(true);
}
BENCHMARK(BM_PlayerPrefsLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
