// Runs independent jobs on a few threads; results go to per-index slots, so output order stays fixed.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Game {

template <class Job>
void ParallelFor(int count, int threads, const Job& job) {
    std::atomic<int> next{0};
    const auto worker = [&] {
        for (int i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::clamp(threads, 1, count); ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool) thread.join();
}

}  // namespace Game
