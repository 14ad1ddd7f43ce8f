// Shared work: every item runs once, on the caller and the pool, also when the pool is busy.
#include "platform/threads/SharedWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/threads/WorkerPool.h"

namespace {

TEST(SharedWork, EveryItemRunsOnceAndTheResultsAreThereOnReturn) {
    for (std::size_t count : {0u, 1u, 2u, 7u, 200u}) {
        std::vector<int> runs(count, 0);  // each item writes only its own slot
        Engine::RunSharedWork(count, [&](std::size_t i) { ++runs[i]; });
        EXPECT_EQ(runs, std::vector<int>(count, 1)) << count;
    }
}

TEST(SharedWork, FinishesOnTheCallingThreadWhileEveryWorkerIsBusy) {
    Engine::WorkerPool& pool = Engine::WorkerPool::Shared();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    for (std::size_t i = 0; i < pool.ThreadCount(); ++i) pool.Submit([released] { released.wait(); });
    std::atomic<int> sum{0};
    Engine::RunSharedWork(50, [&](std::size_t i) { sum += static_cast<int>(i); });
    EXPECT_EQ(sum.load(), 49 * 50 / 2);
    release.set_value();
}

}  // namespace
