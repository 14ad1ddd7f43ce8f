// [Future] Worker-thread completion: Process on a pool and Assign from another thread, callbacks on the
// main thread in a later frame, registration racing completion (run under TSan).
#include "framework/futures/Future.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/WorldFixture.h"

namespace {

using namespace Korvo;

// Drives futures that finish off the main thread and checks when their callbacks run. Work reaches
// another thread in two ways: Process hands a function to the two-thread pool, or a plain
// std::thread calls Assign. The test's own thread registers callbacks and steps frames, and the
// results are expected during one of those frames. A Dispatcher is put in the world before a test
// body starts, so the frames already have it when the first future completes.
class FutureThreadsTest : public Testing::WorldFixture {
  protected:
    FutureThreadsTest() { world.CreateObject("dispatcher").AddComponent<Dispatcher>(); }
    // Checks the condition before a frame, so one that already holds steps none. It gives up
    // silently after 5000 frames of at least 1 ms, about five seconds or more; the expectations
    // after the call then report the failure.
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // As a member of the derived fixture, the pool is destroyed before the world in the base
    // class.
    Engine::WorkerPool pool{2};
};

TEST_F(FutureThreadsTest, ProcessRunsOnAWorkerAndCallsBackOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    // Written by the worker and read by the main thread, hence atomic.
    std::atomic<std::thread::id> workId{};
    std::vector<int> seen;
    bool onMain = false;
    auto future = Future<int>::Create();
    future->Process(
        [&workId] {
            workId = std::this_thread::get_id();
            return 42;
        },
        pool);
    // Registered after Process, so the work may already be done; either order must give one call.
    future->OnSuccess({&seen, "record", [&](IFuture<int>& f) {
                           onMain = std::this_thread::get_id() == mainId;
                           seen.push_back(f.value());
                       }});
    FramesUntil([&] { return !seen.empty(); });
    EXPECT_EQ(seen, std::vector<int>{42});
    EXPECT_TRUE(onMain);
    EXPECT_NE(workId.load(), mainId);
    // Further frames would expose a callback that is delivered twice.
    Frames(3);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(FutureThreadsTest, ProcessThatThrowsBecomesTheFuturesError) {
    std::string message;
    auto future = Future<int>::Create();
    future->Process([]() -> int { throw std::runtime_error("work failed"); }, pool);
    future->OnError({&message, "record", [&message](IFuture<int>& f) {
                         try {
                             std::rethrow_exception(f.error());
                         } catch (const std::exception& e) {
                             message = e.what();
                         }
                     }});
    FramesUntil([&] { return !message.empty(); });
    EXPECT_EQ(message, "work failed");
    EXPECT_EQ(future->state(), FutureState::Error);
}

TEST_F(FutureThreadsTest, ProcessingFutureRefusesAssignUntilItsWorkEnds) {
    std::atomic<bool> release{false};
    auto future = Future<int>::Create();
    future->Process(
        [&release] {
            while (!release) std::this_thread::yield();
            return 1;
        },
        pool);
    // The worker spins until release is set, so Processing is certain here. These checks must not
    // leave the test early, or the worker would keep reading a destroyed local.
    EXPECT_EQ(future->state(), FutureState::Processing);
    EXPECT_THROW(future->Assign(2), InvalidOperationError);
    EXPECT_THROW(future->value(), InvalidOperationError);
    release = true;
    FramesUntil([&] { return future->state() == FutureState::Success; });
    EXPECT_EQ(future->value(), 1);
}

TEST_F(FutureThreadsTest, AssignFromAWorkerRunsCallbacksInTheNextFrame) {
    int runs = 0;
    auto future = Future<int>::Create();
    future->OnComplete({&runs, "count", [&runs](IFuture<int>&) { ++runs; }});
    // Joining first makes the Success check certain, while runs still at 0 shows that Assign
    // itself calls nothing.
    std::thread([future] { future->Assign(5); }).join();
    EXPECT_EQ(future->state(), FutureState::Success);
    EXPECT_EQ(runs, 0);
    Frame();
    EXPECT_EQ(runs, 1);
    Frame();
    EXPECT_EQ(runs, 1);
}

TEST_F(FutureThreadsTest, RegistrationRacingCompletionIsNeverLost) {
    constexpr int kFutures = 200;
    std::vector<std::shared_ptr<Future<int>>> futures;
    for (int i = 0; i < kFutures; ++i) futures.push_back(Future<int>::Create());
    std::vector<int> runs(kFutures, 0);
    // Both threads walk the futures in the same order, so registration can come before or after
    // completion. A lost callback leaves 0 in its slot, a repeated one 2.
    std::thread producer([&futures] {
        for (auto& f : futures) f->Assign(1);
    });
    for (int i = 0; i < kFutures; ++i)
        futures[i]->OnSuccess({&runs, "count", [&runs, i](IFuture<int>&) { ++runs[i]; }});
    producer.join();
    Frames(2);
    for (int i = 0; i < kFutures; ++i) EXPECT_EQ(runs[i], 1) << i;
}

}  // namespace
